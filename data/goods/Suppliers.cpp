// Suppliers and warehouses. Documents name both by their text, so changing
// or deleting one changes nothing stored with it.

#include "facade/FacadeFrame.h"

namespace tavik {

// clang-format off
#define TAVIK_DEALER_FIELDS \
    {"DealerName", &Dealer::DealerName}, {"address", &Dealer::Address}, {"Phone", &Dealer::Phone}, \
    {"Email", &Dealer::Email}, {"Contract", &Dealer::Contract}, {"Descri", &Dealer::Descri}
// clang-format on

constexpr std::string_view SupplierList = "FROM Dealer ORDER BY DealerID";

Records<DealerRecord> eTavecDBCall::ShowDealer() {
    // The ID is added in front of the shared fields because TAVIK_DEALER_FIELDS leaves it out;
    // ShowDealerRows does the same, so both lists carry it.
    return select<Dealer>("SELECT * " + std::string(SupplierList), {},
                          {{"DealerID", &Dealer::ID}, TAVIK_DEALER_FIELDS}, "查询供应商");
}

bool eTavecDBCall::ShowDealerRows(Shown<DealerRecord> shown, const RowSink& row) {
    return selectShown<Dealer>(SupplierList, {}, {{"DealerID", &Dealer::ID}, TAVIK_DEALER_FIELDS}, shown, row,
                               "查询供应商");
}

// Reads just the ID and the name, in that order, and passes them to the sink without filling
// supplier records. The sequence is that of the full list, by DealerID.
bool eTavecDBCall::SupplierNameRows(const RowSink& row) {
    return eachRow("SELECT DealerID, DealerName " + std::string(SupplierList), {}, row, "查询供应商");
}

// The one caller knows the ID it asked for, so the record leaves it empty.
Records<DealerRecord> eTavecDBCall::DealerSerach1(Id sDealerID) {
    // The row read does include DealerID, but the field list has no entry for it, so it is not
    // copied into the record.
    return select<Dealer>("SELECT * FROM Dealer WHERE DealerID = ?", {sDealerID}, {TAVIK_DEALER_FIELDS},
                          "查询供应商");
}

Rows eTavecDBCall::RemoveDealer(Id sDealerID) {
    return write("DELETE FROM Dealer WHERE DealerID = ?", {sDealerID}, "删除供应商");
}

Rows eTavecDBCall::AddDealer(Text sDealerName, Text sAddress, Text sPhone, Text sEmail, Text sContract,
                             Text sDescri) {
    // The six texts are stored as they come, with no check for a number or a date such as the
    // order members make. DealerID is not set here and is left to the table.
    return write(
        "INSERT INTO Dealer (DealerName, address, Phone, Email, Contract, Descri) VALUES (?, ?, ?, ?, ?, ?)",
        {sDealerName, sAddress, sPhone, sEmail, sContract, sDescri}, "添加供应商");
}

// Overwrites all six fields, so a caller changing one must pass the current text of the others
// too. The ID is the first parameter but the last value, since its marker is in the WHERE.
Rows eTavecDBCall::ModifyDealer(Id sDealerID, Text sDealerName, Text sAddress, Text sPhone, Text sEmail,
                                Text sContract, Text sDescri) {
    return write(
        "UPDATE Dealer SET DealerName = ?, address = ?, Phone = ?, Email = ?, Contract = ?, Descri = ? "
        "WHERE DealerID = ?",
        {sDealerName, sAddress, sPhone, sEmail, sContract, sDescri, sDealerID}, "修改供应商");
}

// Names its columns, and CKSearchByID repeats both the column list and the field list. A warehouse
// column added to one must be added to the other, or the two give differently filled records.
Records<CKRecord> eTavecDBCall::CKSearch() {
    return select<CK>(
        "SELECT ckID, RShopName, mc, Descri FROM ck ORDER BY ckID", {},
        {{"ckID", &CK::ID}, {"RShopName", &CK::RShopName}, {"mc", &CK::MC}, {"Descri", &CK::Descri}},
        "查询仓库");
}

Records<CKRecord> eTavecDBCall::CKSearchByID(Id sCKID) {
    return select<CK>(
        "SELECT ckID, RShopName, mc, Descri FROM ck WHERE ckID = ?", {sCKID},
        {{"ckID", &CK::ID}, {"RShopName", &CK::RShopName}, {"mc", &CK::MC}, {"Descri", &CK::Descri}},
        "查询仓库");
}

Rows eTavecDBCall::ModifyCK(Id sCKID, Text sRShopName, Text sMC, Text sDescri) {
    // As with suppliers, each field is replaced, changed or not, and the ID comes last to meet the
    // WHERE marker.
    return write("UPDATE ck SET RShopName = ?, mc = ?, Descri = ? WHERE ckID = ?",
                 {sRShopName, sMC, sDescri, sCKID}, "修改仓库");
}

Rows eTavecDBCall::DeleteCK(Id sCKID) {
    return write("DELETE FROM ck WHERE ckID = ?", {sCKID}, "删除仓库");
}

// Does not hand back the new ckID; a caller that needs it has to read the warehouses again, for
// instance with CKSearch.
Rows eTavecDBCall::AddCK(Text sRShopName, Text sMC, Text sDescri) {
    return write("INSERT INTO ck (RShopName, mc, Descri) VALUES (?, ?, ?)", {sRShopName, sMC, sDescri},
                 "添加仓库");
}

#undef TAVIK_DEALER_FIELDS

} // namespace tavik

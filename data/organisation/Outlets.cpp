/*
 * Reads and edits the rows of rshop. The two record readers differ only in their WHERE clause and
 * share one table that ties column names to Rshop members, while the name listing hands its rows
 * to the caller's sink instead of building records. The writers pass their values apart from the
 * SQL, in placeholder order.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
// An initializer_list does not own its elements, so the list is static: its backing array then
// outlives the call and the returned reference stays valid.
const std::initializer_list<Fill<Rshop>>& outletFills() {
    static const std::initializer_list<Fill<Rshop>> fills = {
        {"cityname", &Rshop::CityName}, {"provincename", &Rshop::ProvinceName}, {"Descri", &Rshop::Descri},
        {"Email", &Rshop::Email},       {"Contract", &Rshop::Contract},         {"Phone", &Rshop::Phone},
        {"address", &Rshop::Address},   {"RShopName", &Rshop::RShopName},       {"RShopID", &Rshop::ID},
    };
    return fills;
}
} // namespace

Records<RshopRecord> eTavecDBCall::RShopSearch() {
    return select<Rshop>("SELECT * FROM rshop ORDER BY RShopID", {}, outletFills(), "查询网点");
}

bool eTavecDBCall::OutletNameRows(const RowSink& row) {
    return eachRow("SELECT RShopID, RShopName FROM rshop ORDER BY RShopID", {}, row, "查询网点");
}

Records<RshopRecord> eTavecDBCall::RShopSearchByID(Id sRShopID) {
    return select<Rshop>("SELECT * FROM rshop WHERE RShopID = ?", {sRShopID}, outletFills(), "查询网点");
}

Rows eTavecDBCall::DeleteRShop(Id sRShopID) {
    return write("DELETE FROM rshop WHERE RShopID = ?", {sRShopID}, "删除网点");
}

Rows eTavecDBCall::AddRShop(Text sRShopName, Text sAddress, Text sPhone, Text sEmail, Text sContract,
                            Text sDescri, Text sprovincename, Text scityname) {
    return write(
        "INSERT INTO rshop (RShopName, address, Phone, Email, Contract, Descri, provincename, cityname) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {sRShopName, sAddress, sPhone, sEmail, sContract, sDescri, sprovincename, scityname}, "添加网点");
}

Rows eTavecDBCall::ModifyRShop(Id sRShopID, Text sRShopName, Text sAddress, Text sPhone, Text sEmail,
                               Text sContract, Text sDescri, Text sprovincename, Text scityname) {
    // The id arrives as the first argument but is bound last, because values match placeholders by
    // position: the ninth value fills the ninth mark, in WHERE.
    return write(
        "UPDATE rshop SET RShopName = ?, address = ?, Phone = ?, Email = ?, Contract = ?, Descri = ?, "
        "provincename = ?, cityname = ? WHERE RShopID = ?",
        {sRShopName, sAddress, sPhone, sEmail, sContract, sDescri, sprovincename, scityname, sRShopID},
        "修改网点");
}

} // namespace tavik

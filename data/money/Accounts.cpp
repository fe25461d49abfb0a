#include "facade/FacadeFrame.h"

namespace tavik {

// The club's money accounts. Readers list in the order accounts were made;
// each fills only the properties its columns carry. A balance is stored as
// the one rule of amounts reads it, rounded once to the fen.

namespace {
const std::initializer_list<Fill<ZW>>& accountFills() {
    static const std::initializer_list<Fill<ZW>> fills = {
        {"zwID", &ZW::ID}, {"MC", &ZW::MC}, {"zh", &ZW::ZH}, {"ye", &ZW::YE}, {"Descri", &ZW::Descri},
    };
    return fills;
}
} // namespace

Rows eTavecDBCall::AddZW(Text sMC, Text sZH, Text sYE, Text sDescri) {
    return write("INSERT INTO zw (MC, zh, ye, Descri) VALUES (?, ?, ?, ?)",
                 {sMC, sZH, requiredAmount(sYE, "余额"), sDescri}, "添加帐户");
}

Rows eTavecDBCall::UpdateZW(Id sZWID, Text sMC, Text sZH, Text sYE, Text sDescri) {
    return write("UPDATE zw SET MC = ?, zh = ?, ye = ?, Descri = ? WHERE zwID = ?",
                 {sMC, sZH, requiredAmount(sYE, "余额"), sDescri, sZWID}, "修改帐户");
}

Rows eTavecDBCall::DeleteZW(Id sZWID) {
    return write("DELETE FROM zw WHERE zwID = ?", {sZWID}, "删除帐户");
}

Records<ZWRecord> eTavecDBCall::ZWSearch() {
    return select<ZW>("SELECT zwID, MC, zh, ye, Descri FROM zw ORDER BY zwID", {}, accountFills(),
                      "查询帐户");
}

Records<ZWRecord> eTavecDBCall::ZWSearchByID(Id sZWID) {
    return select<ZW>("SELECT zwID, MC, zh, ye, Descri FROM zw WHERE zwID = ?", {sZWID}, accountFills(),
                      "查询帐户");
}

// The account numbers of one account name.
Records<ZWRecord> eTavecDBCall::ZHSearch(Text sMC) {
    return select<ZW>("SELECT zwID, zh, ye FROM zw WHERE MC = ? ORDER BY zwID", {sMC}, accountFills(),
                      "查询帐号");
}

// Every account by number and name, for the statistics' account filter.
Records<ZWRecord> eTavecDBCall::ZHShow() {
    return select<ZW>("SELECT zwID, zh, MC FROM zw ORDER BY zwID", {}, accountFills(), "查询帐号");
}

// The balance of an account number. Windows show the last record's balance.
Records<ZWRecord> eTavecDBCall::YESearch(Text sZH) {
    return select<ZW>("SELECT zwID, ye FROM zw WHERE zh = ? ORDER BY zwID", {sZH}, accountFills(),
                      "查询余额");
}

// Stores the new balance the caller worked out from YESearch; the caller
// holds a unit of work around both so no other desk's payment slips between.
// Account numbers are not unique: only the account whose balance YESearch
// showed last -- the one the caller computed from -- is written, so another
// account that happens to share the number keeps its own balance.
Rows eTavecDBCall::FuKFromZW(Text sZH, Text sYE) {
    return write("UPDATE zw SET ye = ? WHERE zwID = (SELECT max(zwID) FROM zw WHERE zh = ?)",
                 {requiredAmount(sYE, "余额"), sZH}, "修改帐户余额");
}

} // namespace tavik

namespace tavik {

// Checkout and payment vouchers move a balance by an amount rather than
// writing one worked out in the window, so two desks paying into the same
// account at once both count; the balance moves by the one rule of amounts
// (moveBalance), and one that is no amount is refused.
Rows eTavecDBCall::CreditZW(Id sZWID, Text sAmount) {
    return moveBalance({.table = "zw",
                        .column = "ye",
                        .name = "zh",
                        .key = "zwID",
                        .where = "zwID = ?",
                        .values = {sZWID},
                        .what = "帐户",
                        .notDone = "金额没有记入"},
                       requiredFen(sAmount, "金额"), "修改帐户余额");
}

} // namespace tavik

/*
 * Maintains the service items in fwnr: adding, changing, deleting and reading them by ID, by type
 * and name, or as a whole list. The readers fill their records through one shared mapping. ShowFW
 * and ShowFWRows also share the tail of their statement, so both go through the items in the same
 * order.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<FWNR>>& serviceItemFills() {
    static const std::initializer_list<Fill<FWNR>> fills = {
        {"FWNRID", &FWNR::ID},   {"lx", &FWNR::LX},         {"mc", &FWNR::MC},
        {"price", &FWNR::Price}, {"dateon", &FWNR::DateOn}, {"descri", &FWNR::Descri},
    };
    return fills;
}
} // namespace

Records<FWNRRecord> eTavecDBCall::ShowFWByID(Id sFWNRID) {
    return select<FWNR>("SELECT * FROM fwnr WHERE FWNRID = ?", {sFWNRID}, serviceItemFills(), "查询训练项目");
}

// Writes every column of the mapping except the key, so the caller has to pass the unchanged
// fields as well.
Rows eTavecDBCall::ModifyFW(Id sFWNRID, Text sLX, Text sMC, Text sPrice, Text sDateOn, Text sDescri) {
    return write("UPDATE fwnr SET lx = ?, mc = ?, price = ?, dateon = ?, descri = ? WHERE FWNRID = ?",
                 {sLX, sMC, requiredNumber(sPrice, "价格"), dateValue(sDateOn, "设定日期"), sDescri, sFWNRID},
                 "修改训练项目");
}

Rows eTavecDBCall::RemoveFW(Id sFWNRID) {
    return write("DELETE FROM fwnr WHERE FWNRID = ?", {sFWNRID}, "删除训练项目");
}

// Starts at FROM because ShowFW puts its own SELECT in front, while selectShown is handed the tail
// without a column list.
constexpr std::string_view ServiceItemList = "FROM fwnr ORDER BY FWNRID";

Records<FWNRRecord> eTavecDBCall::ShowFW() {
    return select<FWNR>("SELECT * " + std::string(ServiceItemList), {}, serviceItemFills(), "查询训练项目");
}

bool eTavecDBCall::ShowFWRows(Shown<FWNRRecord> shown, const RowSink& row) {
    return selectShown<FWNR>(ServiceItemList, {}, serviceItemFills(), shown, row, "查询训练项目");
}

// The items of one type and name, as stored: the checkout's service line
// takes the price of the last one.
Records<FWNRRecord> eTavecDBCall::ShowFWByLN(Text sLX, Text sMC) {
    // Ascending FWNRID decides which record is last: with matches 4 and 9, that is 9.
    return select<FWNR>("SELECT * FROM fwnr WHERE lx = ? AND mc = ? ORDER BY FWNRID", {sLX, sMC},
                        serviceItemFills(), "查询训练项目");
}

Rows eTavecDBCall::AddFW(Text sLX, Text sMC, Text sPrice, Text sDateOn, Text sDescri) {
    return write("INSERT INTO fwnr (lx, mc, price, dateon, descri) VALUES (?, ?, ?, ?, ?)",
                 {sLX, sMC, requiredNumber(sPrice, "价格"), dateValue(sDateOn, "设定日期"), sDescri},
                 "添加训练项目");
}

} // namespace tavik

/*
 * Stores and reads the locker price items in cwjg. The readers share one column mapping, so a
 * column added to the table reaches the records only when priceItemFills names it too.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

namespace {
const std::initializer_list<Fill<CWJG>>& priceItemFills() {
    // Static because an initializer_list only refers to its array: both must outlive the call for
    // the returned reference to stay valid.
    static const std::initializer_list<Fill<CWJG>> fills = {
        {"CWJGID", &CWJG::ID}, {"mc", &CWJG::MC},       {"yj", &CWJG::YJ},
        {"ys", &CWJG::YS},     {"Price", &CWJG::Price}, {"Descri", &CWJG::Descri},
    };
    return fills;
}
} // namespace

// Rentals made under the item's name keep it.
Rows eTavecDBCall::DeleteCWJG(Id sCWJGID) {
    return write("DELETE FROM cwjg WHERE CWJGID = ?", {sCWJGID}, "删除储物柜价格");
}

Rows eTavecDBCall::AddCWJG(Text sMC, Text sYS, Text sYJ, Text sPrice, Text sDescri) {
    return write(
        "INSERT INTO cwjg (mc, ys, yj, Price, Descri) VALUES (?, ?, ?, ?, ?)",
        {sMC, numberValue(sYS, "月数"), numberValue(sYJ, "押金"), requiredNumber(sPrice, "价格"), sDescri},
        "添加储物柜价格");
}

Records<CWJGRecord> eTavecDBCall::ShowCWJG() {
    return select<CWJG>("SELECT * FROM cwjg ORDER BY CWJGID", {}, priceItemFills(), "查询储物柜价格");
}

Records<CWJGRecord> eTavecDBCall::ShowCWJGByID(Id sCWJGID) {
    return select<CWJG>("SELECT * FROM cwjg WHERE CWJGID = ?", {sCWJGID}, priceItemFills(), "查询储物柜价格");
}

// Price comes before sYS and sYJ here but after them in AddCWJG. All are Text, so arguments in the
// wrong order still compile; the bound values must follow the order of the SET list, with the ID
// last.
Rows eTavecDBCall::ModifyCWJG(Id sCWJGID, Text sMC, Text sPrice, Text sYS, Text sYJ, Text sDescri) {
    return write("UPDATE cwjg SET mc = ?, Price = ?, ys = ?, yj = ?, Descri = ? WHERE CWJGID = ?",
                 {sMC, requiredNumber(sPrice, "价格"), numberValue(sYS, "月数"), numberValue(sYJ, "押金"),
                  sDescri, sCWJGID},
                 "修改储物柜价格");
}

// Every item whose whole name is sMC (names are not unique).
Records<CWJGRecord> eTavecDBCall::ShowCWJGByMC(Text sMC) {
    return select<CWJG>("SELECT * FROM cwjg WHERE mc = ? ORDER BY CWJGID", {sMC}, priceItemFills(),
                        "查询储物柜价格");
}

} // namespace tavik

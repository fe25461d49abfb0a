// Purchase orders: headers in cgdd, lines in ddnr, tied by the order number.
// A stock receipt is made from an audited order and completes it.

#include "facade/FacadeFrame.h"
#include "goods/Documents.h"

namespace tavik {

using goods::amountValue;

// clang-format off
#define TAVIK_ORDER_COLUMNS \
    {"cgddID", &CGDD::ID}, {"MC", &CGDD::MC}, {"BH", &CGDD::BH}, {"CK", &CGDD::CK}, \
    {"DateOn", &CGDD::DateOn}, {"Descri", &CGDD::Descri}, {"Employee", &CGDD::Employee}, \
    {"Status", &CGDD::Status}
// clang-format on

// clang-format off
#define TAVIK_ORDER_LINE_COLUMNS \
    {"ddnrID", &DDNR::ID}, {"color", &DDNR::Color}, {"Descri", &DDNR::Descri}, {"jhdj", &DDNR::JHDJ}, \
    {"jhsl", &DDNR::JHSL}, {"jhsumfee", &DDNR::JHSumFee}, {"lx", &DDNR::LX}, {"mc", &DDNR::MC}, \
    {"pp", &DDNR::PP}, {"sjdj", &DDNR::SJDJ}, {"sjsl", &DDNR::SJSL}, {"sjsumfee", &DDNR::sJSumFee}, \
    {"xl", &DDNR::XL}
// clang-format on

namespace {

// What a line's insert and change store, in the order of their columns: the
// six quantities, prices and amounts (planned, then actual) refused unless
// they are numbers of zero or more.
db::Params lineValues(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                      Text sSJSL, Text sSJDJ, Text sSJSumFee, Text sDescri, Text sColor, Text sBH) {
    // clang-format off
    return {sLX, sMC, sPP, sXL,
            amountValue(sJHSL, "计划数量"), amountValue(sJHDJ, "计划单价"), amountValue(sJHSumFee, "计划金额"),
            amountValue(sSJSL, "实际数量"), amountValue(sSJDJ, "实际单价"), amountValue(sSJSumFee, "实际金额"),
            sDescri, sColor, sBH};
    // clang-format on
}

} // namespace

// Headers ---------------------------------------------------------------------

Rows eTavecDBCall::AddCG(Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee, Text sDescri) {
    // The values follow the column list, since the markers are filled by position. Status is not
    // in that list, so a new order starts with whatever the column's default is. The number goes
    // in twice: as the stored BH and again as the last argument, for writeOwnNumber itself.
    return writeOwnNumber("INSERT INTO cgdd (BH, MC, CK, DateOn, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                          {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri},
                          "添加采购订单", sBH);
}

Rows eTavecDBCall::ModifyCG(Id sCGDDID, Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee,
                            Text sDescri) {
    // Status is left as it stands; it moves through the status members below. Only cgdd is named
    // here, while the lines carry their own copy of the number in bh. A caller that changes BH
    // must therefore see to the lines as well: if "A1" becomes "A2", ShowDDNR("A2") does not find
    // lines still stored under "A1".
    return writeOwnNumber(
        "UPDATE cgdd SET BH = ?, MC = ?, CK = ?, DateOn = ?, Employee = ?, Descri = ? WHERE cgddID = ?",
        {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, sCGDDID}, "修改采购订单", sBH);
}

// Takes the header by its ID, but the lines are tied to the number, which the ID alone does not
// give. A caller that also clears the lines with DeleteDDNRByBH needs the order's BH in hand
// before the header is gone.
Rows eTavecDBCall::DeleteCGD(Id sCGDDID) {
    return write("DELETE FROM cgdd WHERE cgddID = ?", {sCGDDID}, "删除采购订单");
}

// Status moves: the audit (SHENHECGD) and its undo, the completion by a
// receipt's audit (WCCGD) and the reopening by that audit's undo (CXCGD).
TAVIK_GOODS_STATUS_MEMBERS(goods::PurchaseOrders, SHENHECGD, SHENHECGDCX, WCCGD, CXCGD)

Records<CGDDRecord> eTavecDBCall::ShowCGByID(Id sCGDDID) {
    return select<CGDD>("SELECT * FROM cgdd WHERE cgddID = ?", {sCGDDID}, {TAVIK_ORDER_COLUMNS},
                        "查询采购订单");
}

// Shared by ShowCG and ShowCGRows, so both give the orders in the same sequence. The ID settles
// equal dates: orders 9 and 7 of one day come as 7, then 9. The text begins at FROM because ShowCG
// puts its own SELECT in front and selectShown is handed the tail alone.
constexpr std::string_view OrderList = "FROM cgdd ORDER BY DateOn, cgddID";

Records<CGDDRecord> eTavecDBCall::ShowCG() {
    return select<CGDD>("SELECT * " + std::string(OrderList), {}, {TAVIK_ORDER_COLUMNS}, "查询采购订单");
}

bool eTavecDBCall::ShowCGRows(Shown<CGDDRecord> shown, const RowSink& row) {
    return selectShown<CGDD>(OrderList, {}, {TAVIK_ORDER_COLUMNS}, shown, row, "查询采购订单");
}

// The caller supplies the whole SELECT over cgdd, with the values for its markers kept apart in
// sParams. Typed values belong there, not joined into the text.
Records<CGDDRecord> eTavecDBCall::ShowCGByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<CGDD>(sStr, sParams, {"cgdd"}, {TAVIK_ORDER_COLUMNS}, "查询采购订单");
}

bool eTavecDBCall::ShowCGByWNRows(Text sStr, const db::Params& sParams, Shown<CGDDRecord> shown,
                                  const RowSink& row) {
    return selectQueryRows<CGDD>(sStr, sParams, {"cgdd"}, {TAVIK_ORDER_COLUMNS}, shown, row, "查询采购订单");
}

// The audited orders a stock receipt can be made from, oldest first.
Records<CGDDRecord> eTavecDBCall::ShowCG1() {
    // The status is matched exactly, so an order in another state, or with a NULL Status, is not
    // offered.
    return select<CGDD>("SELECT * FROM cgdd WHERE Status = ? ORDER BY DateOn, cgddID", {goods::Audited},
                        {TAVIK_ORDER_COLUMNS}, "查询采购订单");
}

// Lines -----------------------------------------------------------------------

Rows eTavecDBCall::AddDDNR(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                           Text sSJSL, Text sSJDJ, Text sSJSumFee, Text sDescri, Text sColor, Text sBH) {
    // The column list must keep the order lineValues builds: four texts, six numbers, then Descri,
    // color and bh. The parameters are all Text, so two swapped arguments still compile. No amount
    // is worked out here: quantity 3, price 10 and amount 25 are passed on as given, so the caller
    // keeps them in step.
    return write(
        "INSERT INTO ddnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, sjsl, sjdj, sjsumfee, Descri, color, bh) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        lineValues(sLX, sMC, sPP, sXL, sJHSL, sJHDJ, sJHSumFee, sSJSL, sSJDJ, sSJSumFee, sDescri, sColor,
                   sBH),
        "添加采购订单明细");
}

Rows eTavecDBCall::ModifyDDNR(Id sDDNRID, Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ,
                              Text sJHSumFee, Text sSJSL, Text sSJDJ, Text sSJSumFee, Text sDescri,
                              Text sColor, Text sBH) {
    db::Params values = lineValues(sLX, sMC, sPP, sXL, sJHSL, sJHDJ, sJHSumFee, sSJSL, sSJDJ, sSJSumFee,
                                   sDescri, sColor, sBH);
    // The ID goes last because its marker stands in the WHERE, after the thirteen of the SET list;
    // it is the fourteenth value. A column added to lineValues must go into this UPDATE and into
    // AddDDNR's INSERT alike, or the later values land on the wrong markers.
    values.emplace_back(sDDNRID);
    return write(
        "UPDATE ddnr SET lx = ?, mc = ?, pp = ?, xl = ?, jhsl = ?, jhdj = ?, jhsumfee = ?, sjsl = ?, "
        "sjdj = ?, sjsumfee = ?, Descri = ?, color = ?, bh = ? WHERE ddnrID = ?",
        values, "修改采购订单明细");
}

// Looks the lines up by the order's number, not by cgddID, and sorts them by their own ID so that
// the sequence stays the same from one read to the next. A number without lines gives no records.
Records<DDNRRecord> eTavecDBCall::ShowDDNR(Text sBH) {
    return select<DDNR>("SELECT * FROM ddnr WHERE bh = ? ORDER BY ddnrID", {sBH}, {TAVIK_ORDER_LINE_COLUMNS},
                        "查询采购订单明细");
}

Records<DDNRRecord> eTavecDBCall::ShowDDNRByID(Id sDDNRID) {
    return select<DDNR>("SELECT * FROM ddnr WHERE ddnrID = ?", {sDDNRID}, {TAVIK_ORDER_LINE_COLUMNS},
                        "查询采购订单明细");
}

// Clears the lines of a whole order at once and leaves its header in cgdd; DeleteDDNR below takes
// a single line by its own ID.
Rows eTavecDBCall::DeleteDDNRByBH(Text sBH) {
    return write("DELETE FROM ddnr WHERE bh = ?", {sBH}, "删除采购订单明细");
}

Rows eTavecDBCall::DeleteDDNR(Id sDDNRID) {
    return write("DELETE FROM ddnr WHERE ddnrID = ?", {sDDNRID}, "删除采购订单明细");
}

#undef TAVIK_ORDER_COLUMNS
#undef TAVIK_ORDER_LINE_COLUMNS

} // namespace tavik

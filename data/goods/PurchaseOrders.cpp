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

// Headers ---------------------------------------------------------------------

Rows eTavecDBCall::AddCG(Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee, Text sDescri) {
    db::Params params{sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri};
    return goods::withOwnNumber(
        [&] {
            return write("INSERT INTO cgdd (BH, MC, CK, DateOn, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                         params, "添加采购订单");
        },
        "添加采购订单", sBH);
}

Rows eTavecDBCall::ModifyCG(Id sCGDDID, Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee,
                            Text sDescri) {
    db::Params params{sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri, sCGDDID};
    return goods::withOwnNumber(
        [&] {
            return write("UPDATE cgdd SET BH = ?, MC = ?, CK = ?, DateOn = ?, Employee = ?, Descri = ? "
                         "WHERE cgddID = ?",
                         params, "修改采购订单");
        },
        "修改采购订单", sBH);
}

Rows eTavecDBCall::DeleteCGD(Id sCGDDID) {
    return write("DELETE FROM cgdd WHERE cgddID = ?", {sCGDDID}, "删除采购订单");
}

Records<CGDDRecord> eTavecDBCall::ShowCGByID(Id sCGDDID) {
    return select<CGDD>("SELECT * FROM cgdd WHERE cgddID = ?", {sCGDDID}, {TAVIK_ORDER_COLUMNS},
                        "查询采购订单");
}

Records<CGDDRecord> eTavecDBCall::ShowCG() {
    return select<CGDD>("SELECT * FROM cgdd ORDER BY DateOn, cgddID", {}, {TAVIK_ORDER_COLUMNS},
                        "查询采购订单");
}

Records<CGDDRecord> eTavecDBCall::ShowCGByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<CGDD>(sStr, sParams, {"cgdd"}, {TAVIK_ORDER_COLUMNS}, "查询采购订单");
}

// The audited orders a stock receipt can be made from, oldest first.
Records<CGDDRecord> eTavecDBCall::ShowCG1() {
    return select<CGDD>("SELECT * FROM cgdd WHERE Status = ? ORDER BY DateOn, cgddID", {goods::Audited},
                        {TAVIK_ORDER_COLUMNS}, "查询采购订单");
}

// Status moves: audit, undo, completion by a receipt's audit and reopening by
// its undo. Each moves only orders in the state it expects.

Rows eTavecDBCall::SHENHECGD(Text sBH) {
    return write(goods::PurchaseOrderStep, {sBH, goods::Unaudited, goods::Audited}, "审核采购订单");
}

Rows eTavecDBCall::SHENHECGDCX(Text sBH) {
    return write(goods::PurchaseOrderStep, {sBH, goods::Audited, goods::Unaudited}, "撤销采购订单审核");
}

Rows eTavecDBCall::WCCGD(Text sBH) {
    return write(goods::PurchaseOrderStep, {sBH, goods::Audited, goods::Completed}, "完成采购订单");
}

Rows eTavecDBCall::CXCGD(Text sBH) {
    return write(goods::PurchaseOrderStep, {sBH, goods::Completed, goods::Audited}, "撤销采购订单完成");
}

// Lines -----------------------------------------------------------------------

Rows eTavecDBCall::AddDDNR(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                           Text sSJSL, Text sSJDJ, Text sSJSumFee, Text sDescri, Text sColor, Text sBH) {
    return write(
        "INSERT INTO ddnr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, sjsl, sjdj, sjsumfee, Descri, color, bh) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sLX, sMC, sPP, sXL, amountValue(sJHSL, "计划数量"), amountValue(sJHDJ, "计划单价"),
         amountValue(sJHSumFee, "计划金额"), amountValue(sSJSL, "实际数量"), amountValue(sSJDJ, "实际单价"),
         amountValue(sSJSumFee, "实际金额"), sDescri, sColor, sBH},
        "添加采购订单明细");
}

Rows eTavecDBCall::ModifyDDNR(Id sDDNRID, Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ,
                              Text sJHSumFee, Text sSJSL, Text sSJDJ, Text sSJSumFee, Text sDescri,
                              Text sColor, Text sBH) {
    return write(
        "UPDATE ddnr SET lx = ?, mc = ?, pp = ?, xl = ?, jhsl = ?, jhdj = ?, jhsumfee = ?, sjsl = ?, "
        "sjdj = ?, sjsumfee = ?, Descri = ?, color = ?, bh = ? WHERE ddnrID = ?",
        {sLX, sMC, sPP, sXL, amountValue(sJHSL, "计划数量"), amountValue(sJHDJ, "计划单价"),
         amountValue(sJHSumFee, "计划金额"), amountValue(sSJSL, "实际数量"), amountValue(sSJDJ, "实际单价"),
         amountValue(sSJSumFee, "实际金额"), sDescri, sColor, sBH, sDDNRID},
        "修改采购订单明细");
}

Records<DDNRRecord> eTavecDBCall::ShowDDNR(Text sBH) {
    return select<DDNR>("SELECT * FROM ddnr WHERE bh = ? ORDER BY ddnrID", {sBH}, {TAVIK_ORDER_LINE_COLUMNS},
                        "查询采购订单明细");
}

Records<DDNRRecord> eTavecDBCall::ShowDDNRByID(Id sDDNRID) {
    return select<DDNR>("SELECT * FROM ddnr WHERE ddnrID = ?", {sDDNRID}, {TAVIK_ORDER_LINE_COLUMNS},
                        "查询采购订单明细");
}

Rows eTavecDBCall::DeleteDDNRByBH(Text sBH) {
    return write("DELETE FROM ddnr WHERE bh = ?", {sBH}, "删除采购订单明细");
}

Rows eTavecDBCall::DeleteDDNR(Id sDDNRID) {
    return write("DELETE FROM ddnr WHERE ddnrID = ?", {sDDNRID}, "删除采购订单明细");
}

#undef TAVIK_ORDER_COLUMNS
#undef TAVIK_ORDER_LINE_COLUMNS

} // namespace tavik

// Purchase returns: headers in cgth, lines in thnr, tied by the return number.
// A stock issue of the kind "退货出库" is made from an audited return and
// completes it.

#include "facade/FacadeFrame.h"
#include "goods/Documents.h"

namespace tavik {

using goods::amountValue;

// clang-format off
#define TAVIK_RETURN_COLUMNS \
    {"cgthID", &CGTH::ID}, {"MC", &CGTH::MC}, {"BH", &CGTH::BH}, {"CK", &CGTH::CK}, \
    {"DateOn", &CGTH::DateOn}, {"Descri", &CGTH::Descri}, {"Employee", &CGTH::Employee}, \
    {"Status", &CGTH::Status}
// clang-format on

// Headers ---------------------------------------------------------------------

Rows eTavecDBCall::AddTH(Text sBH, Text sMC, Text sCK, Text sDateOn, Text sEmployee, Text sDescri) {
    return writeOwnNumber("INSERT INTO cgth (BH, MC, CK, DateOn, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                          {sBH, sMC, sCK, requiredDate(sDateOn, "制订时间"), sEmployee, sDescri},
                          "添加采购退货单", sBH);
}

Records<CGTHRecord> eTavecDBCall::ShowTHByID(Id sCGTHID) {
    return select<CGTH>("SELECT * FROM cgth WHERE cgthID = ?", {sCGTHID}, {TAVIK_RETURN_COLUMNS},
                        "查询采购退货单");
}

Rows eTavecDBCall::DeleteTHD(Id sCGTHID) {
    return write("DELETE FROM cgth WHERE cgthID = ?", {sCGTHID}, "删除采购退货单");
}

// Status moves: the audit (SHENHETHD) and its undo, the completion by an
// issue's audit (WCCGTH) and the reopening by that audit's undo (CXCGTHD).
TAVIK_GOODS_STATUS_MEMBERS(goods::PurchaseReturns, SHENHETHD, SHENHETHDCX, WCCGTH, CXCGTHD)

// The audited returns a stock issue can be made from, oldest first.
Records<CGTHRecord> eTavecDBCall::ShowTH() {
    return select<CGTH>("SELECT * FROM cgth WHERE Status = ? ORDER BY DateOn, cgthID", {goods::Audited},
                        {TAVIK_RETURN_COLUMNS}, "查询采购退货单");
}

constexpr std::string_view ReturnList = "FROM cgth ORDER BY DateOn, cgthID";

Records<CGTHRecord> eTavecDBCall::ShowTH1() {
    return select<CGTH>("SELECT * " + std::string(ReturnList), {}, {TAVIK_RETURN_COLUMNS}, "查询采购退货单");
}

bool eTavecDBCall::ShowTH1Rows(Shown<CGTHRecord> shown, const RowSink& row) {
    return selectShown<CGTH>(ReturnList, {}, {TAVIK_RETURN_COLUMNS}, shown, row, "查询采购退货单");
}

Records<CGTHRecord> eTavecDBCall::ShowTHByWN(Text sStr, const db::Params& sParams) {
    return selectQuery<CGTH>(sStr, sParams, {"cgth"}, {TAVIK_RETURN_COLUMNS}, "查询采购退货单");
}

bool eTavecDBCall::ShowTHByWNRows(Text sStr, const db::Params& sParams, Shown<CGTHRecord> shown,
                                  const RowSink& row) {
    return selectQueryRows<CGTH>(sStr, sParams, {"cgth"}, {TAVIK_RETURN_COLUMNS}, shown, row,
                                 "查询采购退货单");
}

// A stock issue takes the warehouse of the return it is made from.
Records<CGTHRecord> eTavecDBCall::ShowCKByBH1(Text sBH) {
    return select<CGTH>("SELECT cgthID, MC, BH, CK FROM cgth WHERE BH = ? ORDER BY cgthID", {sBH},
                        {TAVIK_RETURN_COLUMNS}, "查询采购退货单");
}

// Lines -----------------------------------------------------------------------

Rows eTavecDBCall::AddTHNR(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sBH, Text sJHDJ,
                           Text sJHSumFee) {
    return write(
        "INSERT INTO thnr (LX, MC, PP, XL, JHSL, BH, JHDJ, JHSumFee) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {sLX, sMC, sPP, sXL, amountValue(sJHSL, "退货数量"), sBH, amountValue(sJHDJ, "单价"),
         amountValue(sJHSumFee, "总金额")},
        "添加采购退货明细");
}

Rows eTavecDBCall::DeleteTHDNR(Text sBH) {
    return write("DELETE FROM thnr WHERE BH = ?", {sBH}, "删除采购退货明细");
}

Rows eTavecDBCall::DeleteTHNR(Id sthnrID) {
    return write("DELETE FROM thnr WHERE thnrID = ?", {sthnrID}, "删除采购退货明细");
}

Records<THNRRecord> eTavecDBCall::ShowTHNR(Text sBH) {
    return select<THNR>("SELECT * FROM thnr WHERE BH = ? ORDER BY thnrID", {sBH},
                        {{"thnrID", &THNR::ID},
                         {"JHSL", &THNR::JHSL},
                         {"LX", &THNR::LX},
                         {"MC", &THNR::MC},
                         {"PP", &THNR::PP},
                         {"XL", &THNR::XL},
                         {"JHDJ", &THNR::JHDJ},
                         {"JHSumFee", &THNR::JHSumFee}},
                        "查询采购退货明细");
}

#undef TAVIK_RETURN_COLUMNS

} // namespace tavik

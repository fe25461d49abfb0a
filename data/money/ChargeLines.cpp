#include "facade/FacadeFrame.h"
#include "money/PaymentValues.h"

namespace tavik {

// Charge lines are written by the windows that sell and settled by checkout.
// Amounts, prices, quantities and rates must be numbers and the times real
// dates: a line with an unreadable amount would vanish from every total.

Rows eTavecDBCall::AddYS1(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sDateOn, Text sEmployee,
                          Text sStatus, Text sDescri) {
    return write("INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {sYSBH, sBH, sWLDW, requiredNumber(sSumfee, "金额"), requiredDate(sDateOn), sEmployee,
                  sStatus, sDescri},
                 "添加收费项目");
}

Rows eTavecDBCall::AddYS2(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sDateOn, Text sEmployee,
                          Text sStatus, Text sDescri, Text sZKL, Text sSL, Text sDescri1, Text sYF) {
    return write(
        "INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, zkl, sl, Descri1, YF) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sYSBH, sBH, sWLDW, requiredNumber(sSumfee, "金额"), requiredDate(sDateOn), sEmployee, sStatus,
         sDescri, requiredNumber(sZKL, "折扣率"), requiredNumber(sSL, "数量"), sDescri1,
         requiredNumber(sYF, "单价")},
        "添加收费项目");
}

Rows eTavecDBCall::AddYS3(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sDateOn, Text sEmployee,
                          Text sStatus, Text sDescri, Text sYF, Text sSL) {
    return write("INSERT INTO ys (YSBH, BH, wldw, SumFee, DateOn, Employee, status, Descri, YF, sl) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sYSBH, sBH, sWLDW, requiredNumber(sSumfee, "金额"), requiredDate(sDateOn), sEmployee,
                  sStatus, sDescri, requiredNumber(sYF, "单价"), requiredNumber(sSL, "数量")},
                 "添加收费项目");
}

// A sale paid on the spot (walk-in tickets): written settled.
Rows eTavecDBCall::AddYS4(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sFK, Text sDateOn, Text sFKSJ,
                          Text sEmployee, Text sStatus, Text sDescri, Text sZH, Text sYF, Text sSL) {
    return write(
        "INSERT INTO ys (YSBH, BH, wldw, SumFee, FK, DateOn, FKSJ, Employee, status, Descri, ZH, YF, sl) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sYSBH, sBH, sWLDW, requiredNumber(sSumfee, "金额"), requiredNumber(sFK, "收款金额"),
         requiredDate(sDateOn), requiredDate(sFKSJ, "收款时间"), sEmployee, sStatus, sDescri, sZH,
         requiredNumber(sYF, "单价"), requiredNumber(sSL, "数量")},
        "添加收费项目");
}

// Settles lines under the checkout's receipt number. The item, its amount
// and its creation columns stay; the checkout's remark replaces the line's.
// One statement settles a batch of lines, each paid its own amount; a
// checkout of a member's every open line is one or two.
Rows eTavecDBCall::ShouKLines(const std::vector<PaidLine>& lines, Text sYSBH, Text sEmployee, Text sFKSJ,
                              Text sZH, Text sStatus, Text sDescri) {
    return money::recordPayment(
        money::ChargeLineRows, lines, sYSBH, sEmployee, sFKSJ, sZH, sStatus, sDescri,
        [this](const std::string& sql, const db::Params& params) { return write(sql, params, "收款"); });
}

Rows eTavecDBCall::ShouK(Id sYSID, Text sYSBH, Text sEmployee, Text sFKSJ, Text sFK, Text sZH, Text sStatus,
                         Text sDescri) {
    return ShouKLines({{sYSID, sFK}}, sYSBH, sEmployee, sFKSJ, sZH, sStatus, sDescri);
}

// Reopens a settled line. What the settlement wrote stays for the record;
// the line simply counts as open again.
Rows eTavecDBCall::FJS(Id sYSID) {
    return write("UPDATE ys SET status = '未完成', Descri1 = '反结算' WHERE YSID = ?", {sYSID}, "反结算");
}

Rows eTavecDBCall::DeleteYS(Text sWLDW) {
    return write("DELETE FROM ys WHERE wldw = ?", {sWLDW}, "删除会员收费项目");
}

Rows eTavecDBCall::RemoveYS(Id sYSID) {
    return write("DELETE FROM ys WHERE YSID = ?", {sYSID}, "删除收费项目");
}

} // namespace tavik

namespace tavik {

// The checkout issues a product line paid in cash by one ledger row carrying
// the receipt number, the product code, minus the quantity and minus the line
// amount. Reopening that line takes back that row only: the receipt's other
// lines stay issued. Two identical lines of one receipt each take one row.
Rows eTavecDBCall::DeleteDQKCOfLine(Id sYSID) {
    return write("DELETE FROM dqkc WHERE dqKCID = ("
                 "SELECT max(d.dqKCID) FROM dqkc d JOIN ys ON d.bj = ys.YSBH AND d.bh = ys.BH "
                 "WHERE ys.YSID = ? AND IFNULL(ys.BH, '') <> '' "
                 "AND round(IFNULL(d.sl, 0), 6) = round(-IFNULL(ys.sl, 0), 6) "
                 "AND round(IFNULL(d.JSumFee, 0), 2) = round(-IFNULL(ys.SumFee, 0), 2))",
                 {sYSID}, "反结算出库");
}

} // namespace tavik

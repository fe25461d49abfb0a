#include "facade/FacadeFrame.h"

#include <algorithm>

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
// One statement settles a batch of lines, each paid its own amount (a CASE
// on the line's ID); a checkout of a member's every open line is one or two.
Rows eTavecDBCall::ShouKLines(const std::vector<PaidLine>& lines, Text sYSBH, Text sEmployee, Text sFKSJ,
                              Text sZH, Text sStatus, Text sDescri) {
    constexpr std::size_t LinesPerStatement = 250; // two values each, far below either engine's limit
    const db::Value time = requiredDate(sFKSJ, "结算时间");
    Rows settled = 0;
    for (std::size_t first = 0; first < lines.size(); first += LinesPerStatement) {
        const std::size_t end = std::min(lines.size(), first + LinesPerStatement);
        db::Params params{sYSBH, sEmployee, time, sZH, sStatus, sDescri};
        params.reserve(params.size() + 2 * (end - first));
        std::string paid, ids;
        for (std::size_t i = first; i < end; ++i) {
            const std::string id = "?" + std::to_string(params.size() + 1);
            paid += " WHEN " + id + " THEN CAST(?" + std::to_string(params.size() + 2) + " AS REAL)";
            ids += (i == first ? "" : ", ") + id;
            params.emplace_back(lines[i].id);
            params.push_back(requiredNumber(lines[i].paid, "结算金额"));
        }
        settled += write("UPDATE ys SET YSBH = ?1, Employee = ?2, FKSJ = ?3, ZH = ?4, status = ?5, "
                         "Descri1 = ?6, FK = CASE YSID" +
                             paid + " END WHERE YSID IN (" + ids + ")",
                         params, "收款");
    }
    return settled;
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

/*
 * Keeps stock adjustments in two tables: a header row in kctz and its lines in tznr. KCTZ and
 * AddTZNR store them, the Show methods read them back through two shared fill tables, and the
 * Modify and Delete methods address a row by its ID or lines by their adjustment's number. Each
 * statement here works on one table alone, so a caller that saves, renumbers or removes a whole
 * adjustment has to make a call for the header and another for the lines.
 */
#include "facade/FacadeFrame.h"
#include "stock/StockValues.h"

namespace tavik {

// A stock adjustment is a header (kctz) and its lines (tznr), joined only by
// the adjustment's number. Line quantities are never negative: the audit
// gives them their sign by the category ("盘盈盘亏" adds, "坏件销毁" takes out).

namespace {
const std::initializer_list<Fill<KCTZRecord>>& adjustmentFills() {
    // Static because the function returns a reference: the list and the array behind it must
    // outlive the call.
    static const std::initializer_list<Fill<KCTZRecord>> fills = {
        {"kctzID", &KCTZRecord::ID},
        {"LX", &KCTZRecord::LX},
        {"BH", &KCTZRecord::BH},
        {"CK", &KCTZRecord::CK},
        {"TZSJ", &KCTZRecord::TZSJ},
        {"Descri", &KCTZRecord::Descri},
        {"Employee", &KCTZRecord::Employee},
        {"Status", &KCTZRecord::Status},
    };
    return fills;
}

// A line's number has no property to go to.
const std::initializer_list<Fill<TZNRRecord>>& adjustmentLineFills() {
    static const std::initializer_list<Fill<TZNRRecord>> fills = {
        {"TZNRID", &TZNRRecord::ID}, {"color", &TZNRRecord::Color}, {"Descri", &TZNRRecord::Descri},
        {"jhdj", &TZNRRecord::JHDJ}, {"jhsl", &TZNRRecord::JHSL},   {"jhsumfee", &TZNRRecord::JHSumFee},
        {"lx", &TZNRRecord::LX},     {"mc", &TZNRRecord::MC},       {"pp", &TZNRRecord::PP},
        {"xl", &TZNRRecord::XL},
    };
    return fills;
}

// lx, mc, pp, xl, jhsl, jhdj, jhsumfee, Descri, color, bh
db::Params adjustmentLine(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                          Text sDescri, Text sColor, Text sBH) {
    // The order is that of the markers in both AddTZNR and ModifyTZNR, so a column added or moved
    // here must change in both statements. Quantity, price and amount are converted first; the
    // texts go in as given.
    return {sLX,
            sMC,
            sPP,
            sXL,
            stock::lineNumber(sJHSL, "调整数量"),
            stock::lineNumber(sJHDJ, "单价"),
            stock::lineAmount(sJHSumFee, "总计金额"),
            sDescri,
            sColor,
            sBH};
}

// BH, LX, CK, TZSJ, Employee, Descri
db::Params adjustmentHeader(Text sBH, Text sLX, Text sCK, Text sTZSJ, Text sEmployee, Text sDescri) {
    // KCTZ and ModifyKCTZ both bind these six values by position. Only the date is checked here.
    return {sBH, sLX, sCK, requiredDate(sTZSJ, "制订时间"), sEmployee, sDescri};
}

constexpr std::string_view lineSelect = "SELECT * FROM tznr WHERE bh = ? ORDER BY TZNRID";
} // namespace

Rows eTavecDBCall::AddTZNR(Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ, Text sJHSumFee,
                           Text sDescri, Text sColor, Text sBH) {
    return write("INSERT INTO tznr (lx, mc, pp, xl, jhsl, jhdj, jhsumfee, Descri, color, bh) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 adjustmentLine(sLX, sMC, sPP, sXL, sJHSL, sJHDJ, sJHSumFee, sDescri, sColor, sBH),
                 "添加库存调整明细");
}

// Status is not among the columns written, so a new header starts with whatever the table gives
// that column by default.
Rows eTavecDBCall::KCTZ(Text sBH, Text sLX, Text sCK, Text sTZSJ, Text sEmployee, Text sDescri) {
    return write("INSERT INTO kctz (BH, LX, CK, TZSJ, Employee, Descri) VALUES (?, ?, ?, ?, ?, ?)",
                 adjustmentHeader(sBH, sLX, sCK, sTZSJ, sEmployee, sDescri), "添加库存调整单");
}

Records<TZNRRecord> eTavecDBCall::ShowTZNR(Text sBH) {
    return select<TZNRRecord>(lineSelect, {sBH}, adjustmentLineFills(), "查询库存调整明细");
}

// The adjustment list, oldest first.
constexpr std::string_view AdjustmentList = "SELECT * FROM kctz ORDER BY TZSJ, kctzID";

Records<KCTZRecord> eTavecDBCall::ShowKCTZ() {
    return select<KCTZRecord>(AdjustmentList, {}, adjustmentFills(), "查询库存调整单");
}

bool eTavecDBCall::ShowKCTZRows(Shown<KCTZRecord> shown, const RowSink& row) {
    return selectRows<KCTZRecord>(AdjustmentList, {}, adjustmentFills(), shown, row, "查询库存调整单");
}

// The caller supplies the query and its values, so the order of AdjustmentList is not applied
// here.
Records<KCTZRecord> eTavecDBCall::ShowKCTZByWN(Text sStr, const db::Params& values) {
    return selectQuery<KCTZRecord>(sStr, values, {"kctz"}, adjustmentFills(), "查询库存调整单");
}

bool eTavecDBCall::ShowKCTZByWNRows(Text sStr, const db::Params& values, Shown<KCTZRecord> shown,
                                    const RowSink& row) {
    return selectQueryRows<KCTZRecord>(sStr, values, {"kctz"}, adjustmentFills(), shown, row,
                                       "查询库存调整单");
}

Records<KCTZRecord> eTavecDBCall::ShowKCTZByID(Id skctzID) {
    return select<KCTZRecord>("SELECT * FROM kctz WHERE kctzID = ?", {skctzID}, adjustmentFills(),
                              "查询库存调整单");
}

// There is neither a limit nor an order: if two headers carry the same number, both come back, in
// no fixed order.
Records<KCTZRecord> eTavecDBCall::ShowKCTZByBH(Text sBH) {
    return select<KCTZRecord>("SELECT * FROM kctz WHERE BH = ?", {sBH}, adjustmentFills(), "查询库存调整单");
}

Records<TZNRRecord> eTavecDBCall::ShowTZNRByID(Id stzNRid) {
    return select<TZNRRecord>("SELECT * FROM tznr WHERE TZNRID = ?", {stzNRid}, adjustmentLineFills(),
                              "查询库存调整明细");
}

Records<TZNRRecord> eTavecDBCall::ShowTZNRByBH(Text sBH) {
    return select<TZNRRecord>(lineSelect, {sBH}, adjustmentLineFills(), "查询库存调整明细");
}

// Names the header by its ID, while its lines are found by number: a caller that also wants the
// lines gone needs the header's BH for DeleteTZNRByBH.
Rows eTavecDBCall::DeleteTZD(Id skctzID) {
    return write("DELETE FROM kctz WHERE kctzID = ?", {skctzID}, "删除库存调整单");
}

Rows eTavecDBCall::DeleteTZNRByBH(Text sBH) {
    return write("DELETE FROM tznr WHERE bh = ?", {sBH}, "删除库存调整明细");
}

Rows eTavecDBCall::DeleteTZNRByID(Id stzNRid) {
    return write("DELETE FROM tznr WHERE TZNRID = ?", {stzNRid}, "删除库存调整明细");
}

// Every column is overwritten, so unchanged fields must be passed again too. Another sBH moves the
// line to that adjustment.
Rows eTavecDBCall::ModifyTZNR(Id stzNRid, Text sLX, Text sMC, Text sPP, Text sXL, Text sJHSL, Text sJHDJ,
                              Text sJHSumFee, Text sDescri, Text sColor, Text sBH) {
    auto values = adjustmentLine(sLX, sMC, sPP, sXL, sJHSL, sJHDJ, sJHSumFee, sDescri, sColor, sBH);
    // The ID goes last because its marker is the last one: ten column values, then the eleventh
    // for WHERE.
    values.emplace_back(stzNRid);
    return write(
        "UPDATE tznr SET lx = ?, mc = ?, pp = ?, xl = ?, jhsl = ?, jhdj = ?, jhsumfee = ?, Descri = ?, "
        "color = ?, bh = ? WHERE TZNRID = ?",
        values, "修改库存调整明细");
}

// Audit and undo run the same statement on kctz and differ only in the values bound, so a change
// to that statement affects both.
Rows eTavecDBCall::SHENHETZD(Text sBH) {
    return write(stock::markStatement("kctz"), stock::auditValues(sBH), "审核库存调整单");
}

Rows eTavecDBCall::SHENHETZDCX(Text sBH) {
    return write(stock::markStatement("kctz"), stock::undoValues(sBH), "撤销库存调整单审核");
}

// The number may change too; the lines keep the number they were saved with.
Rows eTavecDBCall::ModifyKCTZ(Id skctzID, Text sBH, Text sLX, Text sCK, Text sTZSJ, Text sEmployee,
                              Text sDescri) {
    auto values = adjustmentHeader(sBH, sLX, sCK, sTZSJ, sEmployee, sDescri);
    // Seventh value, for the WHERE marker. After a change of BH from "A1" to "A2", ShowTZNR("A2")
    // does not find the lines saved under "A1" until ModifyTZNR gives them the new number.
    values.emplace_back(skctzID);
    return write(
        "UPDATE kctz SET BH = ?, LX = ?, CK = ?, TZSJ = ?, Employee = ?, Descri = ? WHERE kctzID = ?", values,
        "修改库存调整单");
}

} // namespace tavik

#include "facade/FacadeFrame.h"

namespace tavik {

// The statistics windows build whole SELECTs. They run only as one read-only
// SELECT over the tables of their side (income: charge lines and members;
// expense: payables), with the values bound to their `?` markers.

namespace {
// Settled income. A grouped query returns its sum as `we` (into FK), its
// date part as `SJ`, `yea`, `mo` or `da` (into FKSJ), and how many of its
// lines it could not read as `un` (unread_lines, into ID: a group is no
// record); a later column of the map overwrites what an earlier one set.
const std::initializer_list<Fill<YS>>& incomeFills() {
    static const std::initializer_list<Fill<YS>> fills = {{"YSID", &YS::ID},
                                                          {"un", &YS::ID},
                                                          {"YSBH", &YS::YSBH},
                                                          {"BH", &YS::BH},
                                                          {"CustomerName", &YS::CustomerName},
                                                          {"FK", &YS::FK},
                                                          {"ZH", &YS::ZH},
                                                          {"Employee", &YS::Employee},
                                                          {"FKSJ", &YS::FKSJ},
                                                          {"Descri", &YS::Descri},
                                                          {"WLDW", &YS::WLDW},
                                                          {"we", &YS::FK},
                                                          {"SJ", &YS::FKSJ},
                                                          {"yea", &YS::FKSJ},
                                                          {"mo", &YS::FKSJ},
                                                          {"da", &YS::FKSJ}};
    return fills;
}

// Paid payables.
const std::initializer_list<Fill<YF>>& expenseFills() {
    static const std::initializer_list<Fill<YF>> fills = {
        {"YFID", &YF::ID},           {"YFBH", &YF::YFBH}, {"BH", &YF::BH},
        {"wldw", &YF::WLDW},         {"FK", &YF::FK},     {"ZH", &YF::ZH},
        {"Employee", &YF::Employee}, {"FKSJ", &YF::FKSJ}, {"Descri", &YF::Descri}};
    return fills;
}
} // namespace

Records<YSRecord> eTavecDBCall::ShowSRWN(Text sStr, const db::Params& params) {
    return selectQuery<YS>(sStr, params, {"ys", "cus"}, incomeFills(), "收入统计");
}

bool eTavecDBCall::ShowSRWNRows(Text sStr, const db::Params& params, Shown<YSRecord> shown,
                                const RowSink& row) {
    return selectQueryRows<YS>(sStr, params, {"ys", "cus"}, incomeFills(), shown, row, "收入统计");
}

Records<YFRecord> eTavecDBCall::ShowZCWN(Text sStr, const db::Params& params) {
    return selectQuery<YF>(sStr, params, {"yf"}, expenseFills(), "支出统计");
}

bool eTavecDBCall::ShowZCWNRows(Text sStr, const db::Params& params, Shown<YFRecord> shown,
                                const RowSink& row) {
    return selectQueryRows<YF>(sStr, params, {"yf"}, expenseFills(), shown, row, "支出统计");
}

// Print staging: the rows of the list as it was printed. The time is the
// one the list showed (empty for none).
namespace {
db::Params stagedRow(Text number, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH, Text sDescri,
                     Text sFKSJ) {
    return {number,    sBH, sWLDW,   requiredNumber(sSumfee, "金额"),
            sEmployee, sZH, sDescri, dateValue(sFKSJ, "业务时间")};
}
} // namespace

Rows eTavecDBCall::AddLSYS(Text sYSBH, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH,
                           Text sDescri, Text sFKSJ) {
    return write("INSERT INTO lsys (YSBH, BH, WLDW, SumFee, Employee, ZH, Descri, FKSJ) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?)",
                 stagedRow(sYSBH, sBH, sWLDW, sSumfee, sEmployee, sZH, sDescri, sFKSJ), "打印收入");
}

Rows eTavecDBCall::AddLSYF(Text sYFBH, Text sBH, Text sWLDW, Text sSumfee, Text sEmployee, Text sZH,
                           Text sDescri, Text sFKSJ) {
    return write("INSERT INTO lsyf (YFBH, BH, WLDW, SumFee, Employee, ZH, Descri, FKSJ) VALUES (?, ?, ?, ?, "
                 "?, ?, ?, ?)",
                 stagedRow(sYFBH, sBH, sWLDW, sSumfee, sEmployee, sZH, sDescri, sFKSJ), "打印支出");
}

Rows eTavecDBCall::DeleteLSYS() {
    return write("DELETE FROM lsys", {}, "打印收入");
}

Rows eTavecDBCall::DeleteLSYF() {
    return write("DELETE FROM lsyf", {}, "打印支出");
}

} // namespace tavik

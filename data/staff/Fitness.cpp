/*
 * Stores and reads three tables: exercises in xlxm, measurements in jssz and plans in jsjh.
 * Measurements and plans belong to a card through bh, while exercises stand on their own. Each
 * reader passes its table's fill list along with the statement, so lists and single records come
 * back with the same fields. Ids and dates are converted while the values are gathered, before the
 * write or select call is made; everything else is bound as the text received.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

// Training exercises, and a member card's fitness measurements and plans.
// Measures are kept as the operator typed them; only the dates are read.

namespace {

// Static because the callers receive a reference, and the list's elements must outlive this call.
// XLXMSerach, XLXMSerachRows and XLXMSerach1 all depend on it.
const std::initializer_list<Fill<XLXM>>& exerciseFills() {
    static const std::initializer_list<Fill<XLXM>> fills = {
        {"XLXMID", &XLXM::ID}, {"mc", &XLXM::MC},         {"bh", &XLXM::BH},
        {"zjm", &XLXM::ZJM},   {"Descri", &XLXM::Descri},
    };
    return fills;
}

// Covers the id and the thirteen columns AddJSZS writes. A new measure has to be added here, in
// AddJSZS and in ModifyJSSZ; if it is missing here, it would be stored but not shown in the
// records.
const std::initializer_list<Fill<JSSZ>>& measurementFills() {
    static const std::initializer_list<Fill<JSSZ>> fills = {
        {"JSSZID", &JSSZ::ID},     {"bh", &JSSZ::BH},         {"SG", &JSSZ::SG}, {"TG", &JSSZ::TG},
        {"dateon", &JSSZ::DateOn}, {"Descri", &JSSZ::Descri}, {"XY", &JSSZ::XY}, {"XL", &JSSZ::XL},
        {"JW", &JSSZ::JW},         {"YW", &JSSZ::YW},         {"TW", &JSSZ::TW}, {"FWC", &JSSZ::FWC},
        {"TQQ", &JSSZ::TQQ},       {"YWTZ", &JSSZ::YWTZ},
    };
    return fills;
}

// Shared by the list of a card's plans and the lookup by id, so an edit window opened from either
// sees the same seven fields.
const std::initializer_list<Fill<JSJH>>& planFills() {
    static const std::initializer_list<Fill<JSJH>> fills = {
        {"JSJHID", &JSJH::ID},     {"bh", &JSJH::BH},         {"dateoff", &JSJH::DateOff}, {"mc", &JSJH::MC},
        {"dateon", &JSJH::DateOn}, {"Descri", &JSJH::Descri}, {"nr", &JSJH::NR},
    };
    return fills;
}

} // namespace

// Training exercises ------------------------------------------------------

Rows eTavecDBCall::RemoveXLXM(Text sXLXMID) {
    return write("DELETE FROM xlxm WHERE XLXMID = ?", {integerValue(sXLXMID, "训练项目编号")},
                 "删除训练项目");
}

Rows eTavecDBCall::AddXLXM(Text sMC, Text sBH, Text sZJM, Text sDescri) {
    return write("INSERT INTO xlxm (mc, bh, zjm, Descri) VALUES (?, ?, ?, ?)", {sMC, sBH, sZJM, sDescri},
                 "添加训练项目");
}

// Starts at FROM because its two users need different heads: XLXMSerach puts "SELECT * " in front,
// while selectShown is given the tail and the fill list. Sharing the tail keeps the records and
// the shown rows in the same order.
constexpr std::string_view ExerciseList = "FROM xlxm ORDER BY XLXMID";

Records<XLXMRecord> eTavecDBCall::XLXMSerach() {
    return select<XLXM>("SELECT * " + std::string(ExerciseList), {}, exerciseFills(), "查询训练项目");
}

// Takes the same tail and fills as XLXMSerach, but passes the rows to the sink instead of
// returning a set of records; shown tells selectShown which fields are wanted.
bool eTavecDBCall::XLXMSerachRows(Shown<XLXMRecord> shown, const RowSink& row) {
    return selectShown<XLXM>(ExerciseList, {}, exerciseFills(), shown, row, "查询训练项目");
}

Records<XLXMRecord> eTavecDBCall::XLXMSerach1(Text sXLXMID) {
    return select<XLXM>("SELECT * FROM xlxm WHERE XLXMID = ?", {integerValue(sXLXMID, "训练项目编号")},
                        exerciseFills(), "查询训练项目");
}

// Replaces all four texts, so an argument left empty overwrites the old value instead of keeping
// it.
Rows eTavecDBCall::ModifyXLXM(Text sXLXMID, Text sMC, Text sBH, Text sZJM, Text sDescri) {
    return write("UPDATE xlxm SET mc = ?, bh = ?, zjm = ?, Descri = ? WHERE XLXMID = ?",
                 {sMC, sBH, sZJM, sDescri, integerValue(sXLXMID, "训练项目编号")}, "修改训练项目");
}

// Fitness measurements ----------------------------------------------------

Rows eTavecDBCall::AddJSZS(Text sBH, Text sDateOn, Text sSG, Text sTG, Text sXY, Text sDescri, Text sXL,
                           Text sJW, Text sYW, Text sTW, Text sFWC, Text sYWTZ, Text sTQQ) {
    // Thirteen columns, thirteen placeholders, thirteen values, matched by position only. The
    // order is not that of measurementFills: Descri sits between XY and XL, and YWTZ comes before
    // TQQ. Except for the date the values are plain text, so a swap would raise no type error.
    return write("INSERT INTO jssz (bh, dateon, SG, TG, XY, Descri, XL, JW, YW, TW, FWC, YWTZ, TQQ) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {sBH, requiredDate(sDateOn, "测量日期"), sSG, sTG, sXY, sDescri, sXL, sJW, sYW, sTW, sFWC,
                  sYWTZ, sTQQ},
                 "添加健身指数");
}

// Listed in the order of entry, not of measuring: a measurement for the 3rd entered after one for
// the 10th comes second.
Records<JSSZRecord> eTavecDBCall::ShowJKZS(Text sBH) {
    return select<JSSZ>("SELECT * FROM jssz WHERE bh = ? ORDER BY JSSZID", {sBH}, measurementFills(),
                        "查询健身指数");
}

Records<JSSZRecord> eTavecDBCall::ShowJKZSByID(Text sJSSZID) {
    return select<JSSZ>("SELECT * FROM jssz WHERE JSSZID = ?", {integerValue(sJSSZID, "健身指数编号")},
                        measurementFills(), "查询健身指数");
}

Rows eTavecDBCall::DeleteJSZS(Text sJSSZID) {
    return write("DELETE FROM jssz WHERE JSSZID = ?", {integerValue(sJSSZID, "健身指数编号")},
                 "删除健身指数");
}

// Rewrites the date and every measure; the card stays.
Rows eTavecDBCall::ModifyJSSZ(Text sJSSZID, Text sDateOn, Text sSG, Text sTG, Text sXY, Text sDescri,
                              Text sXL, Text sJW, Text sYW, Text sTW, Text sFWC, Text sYWTZ, Text sTQQ) {
    // Twelve values fill the SET list and the id comes last for the WHERE clause. The date is
    // required here too, so even a change to a single measure must send it again.
    return write(
        "UPDATE jssz SET dateon = ?, SG = ?, TG = ?, XY = ?, Descri = ?, XL = ?, JW = ?, YW = ?, TW = ?, "
        "FWC = ?, YWTZ = ?, TQQ = ? WHERE JSSZID = ?",
        {requiredDate(sDateOn, "测量日期"), sSG, sTG, sXY, sDescri, sXL, sJW, sYW, sTW, sFWC, sYWTZ, sTQQ,
         integerValue(sJSSZID, "健身指数编号")},
        "修改健身指数");
}

// Fitness plans -----------------------------------------------------------

Rows eTavecDBCall::AddJSJH(Text sBH, Text sDateOn, Text sDateOff, Text sMC, Text sNR, Text sDescri) {
    // Both dates are required and each has its own label, which tells a bad start date from a bad
    // end date.
    return write(
        "INSERT INTO jsjh (bh, dateon, dateoff, mc, nr, Descri) VALUES (?, ?, ?, ?, ?, ?)",
        {sBH, requiredDate(sDateOn, "开始日期"), requiredDate(sDateOff, "结束日期"), sMC, sNR, sDescri},
        "添加健身计划");
}

Records<JSJHRecord> eTavecDBCall::ShowJSJH(Text sBH) {
    return select<JSJH>("SELECT * FROM jsjh WHERE bh = ? ORDER BY JSJHID", {sBH}, planFills(),
                        "查询健身计划");
}

Records<JSJHRecord> eTavecDBCall::ShowJSJHByID(Text sJSJHID) {
    return select<JSJH>("SELECT * FROM jsjh WHERE JSJHID = ?", {integerValue(sJSJHID, "健身计划编号")},
                        planFills(), "查询健身计划");
}

Rows eTavecDBCall::DeleteJSJH(Text sJSJHID) {
    return write("DELETE FROM jsjh WHERE JSJHID = ?", {integerValue(sJSJHID, "健身计划编号")},
                 "删除健身计划");
}

// Rewrites both dates, name, content and remark; the card stays.
Rows eTavecDBCall::ModifyJSJH(Text sJSJHID, Text sDateOn, Text sDateOff, Text sMC, Text sNR, Text sDescri) {
    // The two dates lead the list, unlike in AddJSJH, where the card comes first. bh is not among
    // the columns set, so a plan cannot move to another card this way.
    return write("UPDATE jsjh SET dateon = ?, dateoff = ?, mc = ?, nr = ?, Descri = ? WHERE JSJHID = ?",
                 {requiredDate(sDateOn, "开始日期"), requiredDate(sDateOff, "结束日期"), sMC, sNR, sDescri,
                  integerValue(sJSJHID, "健身计划编号")},
                 "修改健身计划");
}

} // namespace tavik

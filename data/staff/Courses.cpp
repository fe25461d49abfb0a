/*
 * Turns calls on courses, lesson periods, classrooms, fees, schedule groups, classes and bookings
 * into one SQL statement each. Writers hand over a statement, its values in placeholder order and
 * a Chinese label naming the action; readers add a fill list that ties column names to record
 * fields. Row ids arrive as text and pass through integerValue before they are bound, while class
 * dates, booking dates and fee amounts pass through a required-value check. The static fill lists
 * are the only state kept here, so the calls have no order among themselves beyond what the tables
 * hold.
 */
#include "facade/FacadeFrame.h"

namespace tavik {

// Courses, classrooms, lesson periods and fees, the class schedule and course
// bookings. Courses, classrooms and classes name each other by text; a
// booking is a copy of the class beside the member's card number.

namespace {

// Shared by both course readers, so a list row and a single course carry the same fields. The list
// has to be static: an initializer_list does not own its elements, and a reference to a plain
// local one would dangle after the return. A new course column needs an entry here as well as a
// place in AddKC and ModifyKC.
const std::initializer_list<Fill<KCSZ>>& courseFills() {
    static const std::initializer_list<Fill<KCSZ>> fills = {
        {"kcszID", &KCSZ::ID}, {"MC", &KCSZ::MC}, {"BH", &KCSZ::BH}, {"RSHOP", &KCSZ::Rshop},
        {"LS", &KCSZ::LS},     {"JS", &KCSZ::JS}, {"SL", &KCSZ::SL},
    };
    return fills;
}

// Used by the full classroom list and by the lookup on mc, which keeps the two results alike field
// for field.
const std::initializer_list<Fill<JS>>& classroomFills() {
    static const std::initializer_list<Fill<JS>> fills = {
        {"jsID", &JS::ID},
        {"BH", &JS::BH},
        {"mc", &JS::MC},
        {"sl", &JS::SL},
    };
    return fills;
}

// Serves all the pk readers below. They select *, so a column added to the table reaches the
// records only once it is paired with a field here.
const std::initializer_list<Fill<PK>>& classFills() {
    static const std::initializer_list<Fill<PK>> fills = {
        {"pkID", &PK::ID}, {"bh", &PK::BH}, {"dateon", &PK::DateOn}, {"Descri", &PK::Descri}, {"js", &PK::JS},
        {"ls", &PK::LS},   {"sj", &PK::SJ}, {"sj1", &PK::SJ1},       {"ZDXYS", &PK::ZDXYS},   {"mc", &PK::MC},
    };
    return fills;
}

// The class fields without ZDXYS, which AddYY does not copy. Descri means something else here than
// in classFills: in a booking it holds the member's card number.
const std::initializer_list<Fill<YY>>& bookingFills() {
    static const std::initializer_list<Fill<YY>> fills = {
        {"yyID", &YY::ID}, {"BH", &YY::BH}, {"DateOn", &YY::DateOn}, {"Descri", &YY::Descri}, {"js", &YY::JS},
        {"ls", &YY::LS},   {"sj", &YY::SJ}, {"sj1", &YY::SJ1},       {"mc", &YY::MC},
    };
    return fills;
}

// Classes come grouped by their schedule group, the groups in the order the
// group list shows them (weekday order, not the text order of their names);
// classes filed under a name that no group has come last.
constexpr std::string_view classOrder =
    " ORDER BY (SELECT min(xqsID) FROM xqs WHERE xqs.mc = pk.bh) IS NULL, "
    "(SELECT min(xqsID) FROM xqs WHERE xqs.mc = pk.bh), pk.bh, pk.pkID";

} // namespace

// Courses -----------------------------------------------------------------

Rows eTavecDBCall::AddKC(Text sBH, Text sMC, Text sRshop, Text sLS, Text sJS, Text sSL) {
    // Values bind by position, so this list must follow the column list exactly. They are all
    // text, and a swapped pair would compile and land in the wrong columns.
    return write("INSERT INTO kcsz (BH, MC, RSHOP, LS, JS, SL) VALUES (?, ?, ?, ?, ?, ?)",
                 {sBH, sMC, sRshop, sLS, sJS, sSL}, "添加课程");
}

Records<KCSZRecord> eTavecDBCall::KCSerach() {
    return select<KCSZ>("SELECT * FROM kcsz ORDER BY kcszID", {}, courseFills(), "查询课程");
}

Records<KCSZRecord> eTavecDBCall::KCSerach1(Text sKCSZID) {
    return select<KCSZ>("SELECT * FROM kcsz WHERE kcszID = ?", {integerValue(sKCSZID, "课程编号")},
                        courseFills(), "查询课程");
}

// Overwrites all six columns, so a caller changing one value must send the other five as they
// stand. Name comes before number here, the reverse of AddKC. The id is bound last because its
// placeholder stands in the WHERE clause, after the SET list.
Rows eTavecDBCall::ModifyKC(Text sKCSZID, Text sMC, Text sBH, Text sRshop, Text sLS, Text sJS, Text sSL) {
    return write("UPDATE kcsz SET MC = ?, BH = ?, RSHOP = ?, LS = ?, JS = ?, SL = ? WHERE kcszID = ?",
                 {sMC, sBH, sRshop, sLS, sJS, sSL, integerValue(sKCSZID, "课程编号")}, "修改课程");
}

// Removes the course row alone. Classes, bookings and fees hold the course as text, not by kcszID,
// so this statement leaves theirs in place.
Rows eTavecDBCall::RemoveKC(Text sKCSZID) {
    return write("DELETE FROM kcsz WHERE kcszID = ?", {integerValue(sKCSZID, "课程编号")}, "删除课程");
}

// Lesson periods ----------------------------------------------------------

Rows eTavecDBCall::AddKS(Text sBH, Text sSKSJ, Text sXKSJ) {
    return write("INSERT INTO ks (BH, sksj, xksj) VALUES (?, ?, ?)", {sBH, sSKSJ, sXKSJ}, "添加课时");
}

Records<KSRecord> eTavecDBCall::KSSerach() {
    // The fill list is a temporary that lives until the end of this return statement, long enough
    // for the select call, so it needs no static holder.
    return select<KS>("SELECT * FROM ks ORDER BY ksID", {},
                      {{"ksID", &KS::ID}, {"BH", &KS::BH}, {"sksj", &KS::SKSJ}, {"xksj", &KS::XKSJ}},
                      "查询课时");
}

Rows eTavecDBCall::RemoveKS(Text sKSID) {
    return write("DELETE FROM ks WHERE ksID = ?", {integerValue(sKSID, "课时编号")}, "删除课时");
}

// Classrooms --------------------------------------------------------------

Rows eTavecDBCall::AddJS(Text sBH, Text sMC, Text sSL) {
    return write("INSERT INTO js (BH, mc, sl) VALUES (?, ?, ?)", {sBH, sMC, sSL}, "添加教室");
}

Records<JSRecord> eTavecDBCall::JSSerach() {
    return select<JS>("SELECT * FROM js ORDER BY jsID", {}, classroomFills(), "查询教室");
}

Rows eTavecDBCall::RemoveJS(Text sJSID) {
    return write("DELETE FROM js WHERE jsID = ?", {integerValue(sJSID, "教室编号")}, "删除教室");
}

// Matches the whole name as given. Several classrooms may share one name; they all come back, in
// id order.
Records<JSRecord> eTavecDBCall::JSSerachByMC(Text sMC) {
    return select<JS>("SELECT * FROM js WHERE mc = ? ORDER BY jsID", {sMC}, classroomFills(), "查询教室");
}

// Lesson fees: the fee and the three deductions are amounts, so an empty or
// non-numeric one is refused rather than stored.
Rows eTavecDBCall::AddKSF(Text sBH, Text sLS, Text sKC, Text sDKF, Text sChiDao, Text sQingJia,
                          Text sKuangGong) {
    // The four amounts are converted while the argument list is built, before write is called.
    // Each has its own label, so a refusal can be tied to the field that caused it.
    return write("INSERT INTO ksf (BH, ls, kc, dkf, ChiDao, QingJia, KuangGong) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {sBH, sLS, sKC, requiredNumber(sDKF, "代课费"), requiredNumber(sChiDao, "迟到扣"),
                  requiredNumber(sQingJia, "请假扣"), requiredNumber(sKuangGong, "旷课扣")},
                 "添加课时费");
}

Records<KSFRecord> eTavecDBCall::KSFSerach() {
    return select<KSF>("SELECT * FROM ksf ORDER BY ksfID", {},
                       {{"ksfID", &KSF::ID},
                        {"BH", &KSF::BH},
                        {"ls", &KSF::LS},
                        {"kc", &KSF::KC},
                        {"dkf", &KSF::DKF},
                        {"ChiDao", &KSF::ChiDao},
                        {"QingJia", &KSF::QingJia},
                        {"KuangGong", &KSF::KuangGong}},
                       "查询课时费");
}

Rows eTavecDBCall::RemoveKSF(Text sKSFID) {
    return write("DELETE FROM ksf WHERE ksfID = ?", {integerValue(sKSFID, "课时费编号")}, "删除课时费");
}

// Class schedule ----------------------------------------------------------

Records<XQSRecord> eTavecDBCall::XQSSerach() {
    // Ascending xqsID is the group order that classOrder repeats for the classes; change both
    // together, or the full schedule no longer follows the group list.
    return select<XQS>("SELECT xqsID, mc FROM xqs ORDER BY xqsID", {},
                       {{"xqsID", &XQS::ID}, {"mc", &XQS::MC}}, "查询星期");
}

Rows eTavecDBCall::AddPK(Text sBH, Text sDateOn, Text sSJ, Text sSJ1, Text sLS, Text sJS, Text sZDXYS,
                         Text sDescri, Text sMC) {
    // sBH should carry the text of a group's mc, since classOrder finds the group by that text.
    // Only the date is checked; both times are stored as typed.
    return write(
        "INSERT INTO pk (bh, dateon, sj, sj1, ls, js, ZDXYS, Descri, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sBH, requiredDate(sDateOn, "上课日期"), sSJ, sSJ1, sLS, sJS, sZDXYS, sDescri, sMC}, "添加排课");
}

Records<PKRecord> eTavecDBCall::PKSerachAll() {
    // classOrder starts with a space because it is glued straight onto the table name. Example:
    // with groups 1 = B and 2 = A, classes filed under A, B and C come out as B, A, C. B and A
    // give IS NULL = 0 and sort by 1 and 2; C matches no group, gives 1 and goes last. min() keeps
    // the subquery to one value when two groups share a name.
    return select<PK>("SELECT * FROM pk" + std::string(classOrder), {}, classFills(), "查询排课");
}

// Here sBH is the schedule group's name, not the number of a single class, so many rows may come
// back.
Records<PKRecord> eTavecDBCall::PKSerach(Text sBH) {
    return select<PK>("SELECT * FROM pk WHERE bh = ? ORDER BY pkID", {sBH}, classFills(), "查询排课");
}

Records<PKRecord> eTavecDBCall::PKSerachByID(Text spkID) {
    return select<PK>("SELECT * FROM pk WHERE pkID = ?", {integerValue(spkID, "排课编号")}, classFills(),
                      "查询排课");
}

// Bookings made from this class stay: a yy row is a copy and keeps no pkID that would lead back
// here.
Rows eTavecDBCall::DeletePK(Text spkID) {
    return write("DELETE FROM pk WHERE pkID = ?", {integerValue(spkID, "排课编号")}, "删除排课");
}

Records<PKRecord> eTavecDBCall::PKSerachMC(Text sMC) {
    return select<PK>("SELECT * FROM pk WHERE mc = ? ORDER BY pkID", {sMC}, classFills(), "查询排课");
}

Records<PKRecord> eTavecDBCall::PKSerachLS(Text sLS) {
    return select<PK>("SELECT * FROM pk WHERE ls = ? ORDER BY pkID", {sLS}, classFills(), "查询排课");
}

// The classes held on that day, whatever their time of day.
Records<PKRecord> eTavecDBCall::PKSerachSJ(Text sDateOn) {
    // date() is applied to both sides to drop the time: a class stored at 18:30 is found by the
    // same day at 00:00. A row whose dateon yields NULL equals nothing and is left out.
    return select<PK>("SELECT * FROM pk WHERE date(dateon) = date(?) ORDER BY pkID",
                      {requiredDate(sDateOn, "上课日期")}, classFills(), "查询排课");
}

// Course bookings ---------------------------------------------------------

Rows eTavecDBCall::AddYY(Text sSJ, Text sDateOn, Text sBH, Text sJS, Text sSJ1, Text sLS, Text sDescri,
                         Text sMC) {
    // The parameter order differs from AddPK: the start time comes first and the group third.
    // sDescri must be the card number, or YYSerachByBH will not find the booking; the class's own
    // remark is therefore not carried over.
    return write("INSERT INTO yy (sj, DateOn, BH, js, sj1, ls, Descri, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {sSJ, requiredDate(sDateOn, "上课日期"), sBH, sJS, sSJ1, sLS, sDescri, sMC}, "添加课程预约");
}

Rows eTavecDBCall::DeleteYY(Text sYYID) {
    return write("DELETE FROM yy WHERE yyID = ?", {integerValue(sYYID, "预约编号")}, "删除课程预约");
}

Records<YYRecord> eTavecDBCall::YYSerachByID(Text sYYID) {
    return select<YY>("SELECT * FROM yy WHERE yyID = ?", {integerValue(sYYID, "预约编号")}, bookingFills(),
                      "查询课程预约");
}

// sBH is the member's card number, which bookings keep in Descri.
Records<YYRecord> eTavecDBCall::YYSerachByBH(Text sBH) {
    return select<YY>("SELECT * FROM yy WHERE Descri = ? ORDER BY yyID", {sBH}, bookingFills(),
                      "查询课程预约");
}

} // namespace tavik

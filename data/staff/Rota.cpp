#include "facade/FacadeFrame.h"

namespace tavik {

// Shifts, the rota, leave and shift swaps, and the attendance register. Rows
// name outlets, shifts and people by their text; nothing here checks them or
// computes with the shift times.

namespace {

const std::initializer_list<Fill<BCSZ>>& shiftFills() {
    static const std::initializer_list<Fill<BCSZ>> fills = {
        {"bcszID", &BCSZ::ID}, {"cd", &BCSZ::CD}, {"descri", &BCSZ::Descri}, {"kg", &BCSZ::KG},
        {"zt", &BCSZ::ZT},     {"sj", &BCSZ::SJ}, {"sj1", &BCSZ::SJ1},       {"mc", &BCSZ::MC},
    };
    return fills;
}

const std::initializer_list<Fill<PB>>& rotaFills() {
    static const std::initializer_list<Fill<PB>> fills = {
        {"pbID", &PB::ID},     {"bh", &PB::BH},         {"employee", &PB::Employee},
        {"rshop", &PB::Rshop}, {"dateon", &PB::DateOn}, {"mc", &PB::MC},
    };
    return fills;
}

const std::initializer_list<Fill<QJTB>>& leaveFills() {
    static const std::initializer_list<Fill<QJTB>> fills = {
        {"QJTBID", &QJTB::ID},
        {"bh", &QJTB::BH},
        {"dateon", &QJTB::DateOn},
        {"descri", &QJTB::Descri},
        {"bh1", &QJTB::BH1},
        {"employee", &QJTB::Employee},
        {"employee1", &QJTB::Employee1},
        {"lx", &QJTB::LX},
        {"rshop", &QJTB::Rshop},
        {"mc", &QJTB::MC},
    };
    return fills;
}

const std::initializer_list<Fill<CQ>>& attendanceFills() {
    static const std::initializer_list<Fill<CQ>> fills = {
        {"CQID", &CQ::ID}, {"bh", &CQ::BH}, {"dateon", &CQ::DateOn},
        {"cd", &CQ::CD},   {"zt", &CQ::ZT}, {"employee", &CQ::Employee},
        {"QJ", &CQ::QJ},   {"kg", &CQ::KG}, {"rshop", &CQ::Rshop},
    };
    return fills;
}

// The attendance list, in the order rows were entered: every column the
// records fill, named.
const std::string& attendanceList() {
    static const std::string sql =
        "SELECT " + frame::columnList(attendanceFills()) + " FROM cq ORDER BY CQID";
    return sql;
}

} // namespace

// Shifts ------------------------------------------------------------------

Rows eTavecDBCall::AddBCSZ(Text sSJ, Text sMC, Text sSJ1, Text sCD, Text sZT, Text sKG, Text sDescri) {
    return write("INSERT INTO bcsz (sj, mc, sj1, cd, zt, kg, descri) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {sSJ, sMC, sSJ1, sCD, sZT, sKG, sDescri}, "添加班次");
}

Records<BCSZRecord> eTavecDBCall::BCSZSerach() {
    return select<BCSZ>("SELECT * FROM bcsz ORDER BY bcszID", {}, shiftFills(), "查询班次");
}

Records<BCSZRecord> eTavecDBCall::BCSZSerachByID(Text sBCSZID) {
    return select<BCSZ>("SELECT * FROM bcsz WHERE bcszID = ?", {integerValue(sBCSZID, "班次编号")},
                        shiftFills(), "查询班次");
}

Rows eTavecDBCall::DeleteBCSZ(Text sBCSZID) {
    return write("DELETE FROM bcsz WHERE bcszID = ?", {integerValue(sBCSZID, "班次编号")}, "删除班次");
}

Rows eTavecDBCall::ModifyBCSZ(Text sBCSZID, Text sSJ, Text sMC, Text sSJ1, Text sCD, Text sZT, Text sKG,
                              Text sDescri) {
    return write(
        "UPDATE bcsz SET sj = ?, mc = ?, sj1 = ?, cd = ?, zt = ?, kg = ?, descri = ? WHERE bcszID = ?",
        {sSJ, sMC, sSJ1, sCD, sZT, sKG, sDescri, integerValue(sBCSZID, "班次编号")}, "修改班次");
}

// Rota --------------------------------------------------------------------

Rows eTavecDBCall::AddPB(Text sRshop, Text sMC, Text sEmployee, Text sDateOn, Text sBH) {
    return write("INSERT INTO pb (rshop, mc, employee, dateon, bh) VALUES (?, ?, ?, ?, ?)",
                 {sRshop, sMC, sEmployee, requiredDate(sDateOn, "排班日期"), sBH}, "添加排班");
}

// The rota list, in the order rows were entered: its records and its rows are
// read by this one statement, which names the columns in the order the list
// shows them.
constexpr std::string_view RotaList = "SELECT pbID, bh, rshop, dateon, mc, employee FROM pb ORDER BY pbID";

Records<PBRecord> eTavecDBCall::PBSerach() {
    return select<PB>(RotaList, {}, rotaFills(), "查询排班");
}

bool eTavecDBCall::PBRows(const RowSink& row) {
    return eachRow(RotaList, {}, row, "查询排班");
}

Records<PBRecord> eTavecDBCall::PBSerachByID(Text sPBID) {
    return select<PB>("SELECT * FROM pb WHERE pbID = ?", {integerValue(sPBID, "排班记录编号")}, rotaFills(),
                      "查询排班");
}

Records<PBRecord> eTavecDBCall::PBSerachByBH(Text sBH) {
    return select<PB>("SELECT * FROM pb WHERE bh = ? ORDER BY pbID", {sBH}, rotaFills(), "查询排班");
}

Rows eTavecDBCall::DeletePB(Text sPBID) {
    return write("DELETE FROM pb WHERE pbID = ?", {integerValue(sPBID, "排班记录编号")}, "删除排班");
}

Rows eTavecDBCall::ModifyPB(Text sPBID, Text sRshop, Text sMC, Text sDateOn, Text sEmployee, Text sBH) {
    return write(
        "UPDATE pb SET rshop = ?, mc = ?, dateon = ?, employee = ?, bh = ? WHERE pbID = ?",
        {sRshop, sMC, requiredDate(sDateOn, "排班日期"), sEmployee, sBH, integerValue(sPBID, "排班记录编号")},
        "修改排班");
}

// A changed leave record hands its rota entry, found by the rota number the
// record keeps, to the new employee. Should that number stand on several
// entries the statement changes none of them rather than all: the caller sees
// 0 rows and can undo its unit of work.
Rows eTavecDBCall::ModifyPB1(Text sBH, Text sEmployee) {
    return write("UPDATE pb SET employee = ?1 WHERE bh = ?2 "
                 "AND NOT EXISTS (SELECT 1 FROM pb other WHERE other.bh = ?2 AND other.pbID <> pb.pbID)",
                 {sEmployee, sBH}, "修改排班");
}

// Leave and shift swaps ---------------------------------------------------

Rows eTavecDBCall::AddQJTB(Text sRshop, Text sMC, Text sEmployee, Text sEmployee1, Text sDateOn, Text sBH,
                           Text sLX, Text sDescri, Text sBH1) {
    return write(
        "INSERT INTO qjtb (rshop, mc, employee, employee1, dateon, bh, lx, descri, bh1) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sRshop, sMC, sEmployee, sEmployee1, requiredDate(sDateOn, "请假日期"), sBH, sLX, sDescri, sBH1},
        "添加请假调班");
}

// The leave list, in the order rows were entered: the columns it shows, in
// its order; its records also carry the rota number of the entry (bh1).
#define TAVIK_LEAVE_LIST "QJTBID, bh, rshop, dateon, mc, employee, employee1, lx, descri"

Records<QJTBRecord> eTavecDBCall::QJTBZSerach() {
    return select<QJTB>("SELECT " TAVIK_LEAVE_LIST ", bh1 FROM qjtb ORDER BY QJTBID", {}, leaveFills(),
                        "查询请假调班");
}

bool eTavecDBCall::QJTBZRows(const RowSink& row) {
    return eachRow("SELECT " TAVIK_LEAVE_LIST " FROM qjtb ORDER BY QJTBID", {}, row, "查询请假调班");
}

#undef TAVIK_LEAVE_LIST

Records<QJTBRecord> eTavecDBCall::QJTBSerachByID(Text sQJTBID) {
    return select<QJTB>("SELECT * FROM qjtb WHERE QJTBID = ?", {integerValue(sQJTBID, "请假调班编号")},
                        leaveFills(), "查询请假调班");
}

Rows eTavecDBCall::DeleteQJTB(Text sQJTBID) {
    return write("DELETE FROM qjtb WHERE QJTBID = ?", {integerValue(sQJTBID, "请假调班编号")},
                 "删除请假调班");
}

// Outlet, record number and rota number stay as they were.
Rows eTavecDBCall::ModifyQJTB(Text sQJTBID, Text sMC, Text sDateOn, Text sEmployee, Text sEmployee1, Text sLX,
                              Text sDescri) {
    return write("UPDATE qjtb SET mc = ?, dateon = ?, employee = ?, employee1 = ?, lx = ?, descri = ? "
                 "WHERE QJTBID = ?",
                 {sMC, requiredDate(sDateOn, "请假日期"), sEmployee, sEmployee1, sLX, sDescri,
                  integerValue(sQJTBID, "请假调班编号")},
                 "修改请假调班");
}

// Attendance --------------------------------------------------------------

Rows eTavecDBCall::DeleteCQ(Id sCQID) {
    return write("DELETE FROM cq WHERE CQID = ?", {sCQID}, "删除出勤");
}

Rows eTavecDBCall::AddCQ(Text sRshop, Text sEmployee, Text sQJ, Text sCD, Text sZT, Text sKG, Text sBH,
                         Text sDateOn) {
    return write(
        "INSERT INTO cq (rshop, employee, QJ, cd, zt, kg, bh, dateon) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {sRshop, sEmployee, sQJ, sCD, sZT, sKG, sBH, requiredDate(sDateOn, "出勤日期")}, "添加出勤");
}

Records<CQRecord> eTavecDBCall::CQSerach() {
    return select<CQ>(attendanceList(), {}, attendanceFills(), "查询出勤");
}

bool eTavecDBCall::CQSerachRows(Shown<CQRecord> shown, const RowSink& row) {
    return selectRows<CQ>(attendanceList(), {}, attendanceFills(), shown, row, "查询出勤");
}

// The search window's own SELECT: it may read cq only, and runs only when it
// is one read-only statement. Dates are bound in the stored form.
Records<CQRecord> eTavecDBCall::CQSerachByWN(Text sStr, const db::Params& params) {
    return selectQuery<CQ>(sStr, params, {"cq"}, attendanceFills(), "查询出勤");
}

bool eTavecDBCall::CQSerachByWNRows(Text sStr, const db::Params& params, Shown<CQRecord> shown,
                                    const RowSink& row) {
    return selectQueryRows<CQ>(sStr, params, {"cq"}, attendanceFills(), shown, row, "查询出勤");
}

} // namespace tavik

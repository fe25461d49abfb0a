#include "facade/FacadeFrame.h"

#include <functional>

namespace tavik {

namespace {
// Hand tags (SP) and lockers (CW) share their shape; only their keys'
// names differ.
template <class R> const std::initializer_list<Fill<R>>& numberedFills();
template <> const std::initializer_list<Fill<SP>>& numberedFills() {
    static const std::initializer_list<Fill<SP>> fills = {
        {"spID", &SP::ID}, {"Rshop", &SP::Rshop}, {"BH", &SP::BH}, {"status", &SP::Status}};
    return fills;
}
template <> const std::initializer_list<Fill<CW>>& numberedFills() {
    static const std::initializer_list<Fill<CW>> fills = {
        {"CWID", &CW::ID}, {"Rshop", &CW::Rshop}, {"BH", &CW::BH}, {"status", &CW::Status}};
    return fills;
}

// Adds a row to `table` (sp or CW) for every number from first to last, in
// that order: the number as its text, the outlet and the status, as AddSP and
// AddCW store one. One statement, whatever the range: the numbers are
// counted out by the statement itself, in order of the count (n.i: the
// server would take a bare i for the number's text).
Rows addNumbers(std::string_view table, std::int64_t first, std::int64_t last, Text outlet, Text status,
                const std::function<Rows(std::string_view, const db::Params&)>& write) {
    if (first > last)
        return 0;
    return write("INSERT INTO " + std::string(table) +
                     " (BH, Rshop, status) WITH RECURSIVE n(i) AS (SELECT CAST(?1 AS INTEGER) UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < CAST(?2 AS INTEGER)) "
                     "SELECT CAST(i AS TEXT), CAST(?3 AS TEXT), CAST(?4 AS TEXT) FROM n ORDER BY n.i",
                 {first, last, outlet, status});
}

const std::string FreeStatus = "空闲";
const std::string InUseStatus = "使用";
} // namespace

// By the value of the number (tag 2 before tag 10, "007" as 7); numbers that
// are not numbers come after all others, by their text, so one bad row does
// not make the whole list unreadable.
constexpr std::string_view HandTagList =
    "FROM sp ORDER BY is_number(BH) DESC, CASE WHEN is_number(BH) THEN CAST(trim(BH) AS REAL) END, BH, spID";

Records<SPRecord> eTavecDBCall::ShowSP() {
    return select<SP>("SELECT spID, BH, Rshop, status " + std::string(HandTagList), {}, numberedFills<SP>(),
                      "查询手牌");
}

bool eTavecDBCall::ShowSPRows(Shown<SPRecord> shown, const RowSink& row) {
    return selectShown<SP>(HandTagList, {}, numberedFills<SP>(), shown, row, "查询手牌");
}

Records<SPRecord> eTavecDBCall::ShowSPByID(Id sSPID) {
    return select<SP>("SELECT spID, BH, Rshop, status FROM sp WHERE spID = ?", {sSPID}, numberedFills<SP>(),
                      "查询手牌");
}

Rows eTavecDBCall::AddSP(Text sBH, Text sRshop, Text sStatus) {
    return write("INSERT INTO sp (BH, Rshop, status) VALUES (?, ?, ?)", {sBH, sRshop, sStatus}, "添加手牌");
}

Rows eTavecDBCall::AddSPRange(std::int64_t first, std::int64_t last, Text sRshop, Text sStatus) {
    return addNumbers(
        "sp", first, last, sRshop, sStatus,
        [this](std::string_view sql, const db::Params& params) { return write(sql, params, "添加手牌"); });
}

Rows eTavecDBCall::ModifySP1(Id sSPID, Text sStatus) {
    return write("UPDATE sp SET status = ? WHERE spID = ?", {sStatus, sSPID}, "修改手牌状态");
}

Rows eTavecDBCall::ModifySP(Id sSPID, Text sRshop, Text sBH, Text sStatus) {
    return write("UPDATE sp SET Rshop = ?, BH = ?, status = ? WHERE spID = ?", {sRshop, sBH, sStatus, sSPID},
                 "修改手牌");
}

Rows eTavecDBCall::RemoveSP(Id sSPID) {
    return write("DELETE FROM sp WHERE spID = ?", {sSPID}, "删除手牌");
}

// Lockers sort by their number as text: "10" before "9".
constexpr std::string_view LockerList = "FROM CW ORDER BY BH, CWID";

Records<CWRecord> eTavecDBCall::ShowCW() {
    return select<CW>("SELECT CWID, BH, Rshop, status " + std::string(LockerList), {}, numberedFills<CW>(),
                      "查询储物柜");
}

bool eTavecDBCall::ShowCWRows(Shown<CWRecord> shown, const RowSink& row) {
    return selectShown<CW>(LockerList, {}, numberedFills<CW>(), shown, row, "查询储物柜");
}

Records<CWRecord> eTavecDBCall::ShowCWByID(Id sCWID) {
    return select<CW>("SELECT CWID, BH, Rshop, status FROM CW WHERE CWID = ?", {sCWID}, numberedFills<CW>(),
                      "查询储物柜");
}

Rows eTavecDBCall::AddCW(Text sBH, Text sRshop, Text sStatus) {
    return write("INSERT INTO CW (BH, Rshop, status) VALUES (?, ?, ?)", {sBH, sRshop, sStatus}, "添加储物柜");
}

Rows eTavecDBCall::AddCWRange(std::int64_t first, std::int64_t last, Text sRshop, Text sStatus) {
    return addNumbers(
        "CW", first, last, sRshop, sStatus,
        [this](std::string_view sql, const db::Params& params) { return write(sql, params, "添加储物柜"); });
}

// The one locker picked for a rental, only while it is free. The number must
// still be the picked locker's, so a locker renumbered, or rented by another
// desk from its own list meanwhile, changes nothing (0 rows) and the rental's
// unit of work is rolled back.
Rows eTavecDBCall::ModifyCW2(Text sBH, Id sCWID) {
    return write("UPDATE CW SET status = ? WHERE CWID = ? AND BH = ? AND status = ?",
                 {InUseStatus, sCWID, sBH, FreeStatus}, "储物柜租用");
}

Rows eTavecDBCall::ModifyCW(Id sCWID, Text sRshop, Text sBH, Text sStatus) {
    return write("UPDATE CW SET Rshop = ?, BH = ?, status = ? WHERE CWID = ?", {sRshop, sBH, sStatus, sCWID},
                 "修改储物柜");
}

Rows eTavecDBCall::RemoveCW(Id sCWID) {
    return write("DELETE FROM CW WHERE CWID = ?", {sCWID}, "删除储物柜");
}

Records<CWRecord> eTavecDBCall::ShowCWKX() {
    return select<CW>("SELECT CWID, BH, Rshop, status FROM CW WHERE status = ? ORDER BY BH, CWID",
                      {FreeStatus}, numberedFills<CW>(), "查询空闲储物柜");
}

// Frees the locker held by the rental being returned (the rental of that
// locker number and ID). The rental row names the locker row, so this has to
// run before DeleteCWGZY removes the rental.
Rows eTavecDBCall::ModifyCW3(Text sBH, Id sCWGZYID) {
    return write("UPDATE CW SET status = ? "
                 "WHERE CWID = (SELECT CWID FROM cwgzy WHERE CWGZYID = ? AND Gh = ?)",
                 {FreeStatus, sCWGZYID, sBH}, "储物柜退还");
}

} // namespace tavik

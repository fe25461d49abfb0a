/*
 * Turns calls on stock receipts and issues into SQL with bound values for the tables rkd and ckd.
 * The two tables share their columns apart from the key, so one set of builders composes the
 * statements from a NoteTable, and the members add the values, the fill list and a label for the
 * operation. Values travel as parameters in the order of the placeholders: the number goes first
 * in an insert, the ID last in a change. Reads map column names to record members through a fill
 * list.
 */
#include "facade/FacadeFrame.h"
#include "stock/StockValues.h"

namespace tavik {

// Stock receipts (rkd) and stock issues (ckd) are the same kind of note: a
// header without lines of its own, naming its source document in ddbh. The
// audit window sets the status first and writes the ledger rows only when the
// note was in the state the audit expects, all in one unit of work.

namespace {
// A placeholder can stand for a value but not for a table or column name, so these two names are
// spliced into the text. They must come from the constants below and not from input.
struct NoteTable {
    std::string_view table;
    std::string_view key;
};
constexpr NoteTable receipts{"rkd", "rkdID"};
constexpr NoteTable issues{"ckd", "ckdID"};

// Copies the pieces into one string, so the views need to live no longer than the call.
std::string sql(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (auto p : parts)
        text += p;
    return text;
}

// Seven columns and seven placeholders, the number first. Status is not named, so a new note
// starts with the table's default for it.
std::string insertNote(const NoteTable& t) {
    return sql({"INSERT INTO ", t.table,
                " (BH, ddbh, lx, DateOn, Employee, Descri, ck) VALUES (?, ?, ?, ?, ?, ?, ?)"});
}
// Neither BH nor Status is set, so a change keeps the note's number and its audit mark. The ID is
// the seventh and last placeholder.
std::string updateNote(const NoteTable& t) {
    return sql({"UPDATE ", t.table,
                " SET ddbh = ?, lx = ?, DateOn = ?, Employee = ?, Descri = ?, ck = ? WHERE ", t.key, " = ?"});
}
std::string deleteNote(const NoteTable& t) {
    return sql({"DELETE FROM ", t.table, " WHERE ", t.key, " = ?"});
}
std::string noteByID(const NoteTable& t) {
    return sql({"SELECT * FROM ", t.table, " WHERE ", t.key, " = ?"});
}
// The list leaves out the warehouse, as the main window's lists show none.
std::string noteList(const NoteTable& t) {
    // The key breaks ties: of two notes with the same DateOn the one with the higher ID comes
    // first, so the order is the same at every read.
    return sql({"SELECT ", t.key, ", BH, ddbh, DateOn, Employee, Descri, lx, Status FROM ", t.table,
                " ORDER BY DateOn DESC, ", t.key, " DESC"});
}

// The lists and searches show no warehouse; the note read by its ID does.
template <class R> const std::initializer_list<Fill<R>>& listFills() {
    // Static because an initializer_list does not own its elements: the array behind it lives as
    // long as the list object, and a reference to a local one would dangle. Both key names lead to
    // ID, so one template serves receipts and issues.
    static const std::initializer_list<Fill<R>> fills = {
        {"rkdID", &R::ID},      {"ckdID", &R::ID},      {"ddbh", &R::DDBH},     {"BH", &R::BH},
        {"lx", &R::LX},         {"DateOn", &R::DateOn}, {"Descri", &R::Descri}, {"Employee", &R::Employee},
        {"Status", &R::Status},
    };
    return fills;
}
// Goes with noteByID, whose SELECT * also brings ck. A column added to a note that both kinds of
// reading show has to be entered in both lists.
template <class R> const std::initializer_list<Fill<R>>& noteFills() {
    static const std::initializer_list<Fill<R>> fills = {
        {"rkdID", &R::ID},      {"ckdID", &R::ID},      {"ddbh", &R::DDBH},     {"BH", &R::BH},
        {"lx", &R::LX},         {"DateOn", &R::DateOn}, {"Descri", &R::Descri}, {"Employee", &R::Employee},
        {"Status", &R::Status}, {"ck", &R::CK},
    };
    return fills;
}

// ddbh, lx, DateOn, Employee, Descri, ck: what an insert (after the number)
// and a change (before the ID) store.
db::Params noteValues(Text sDDBH, Text sLX, Text sDateOn, Text sEmployee, Text sDescri, Text sCK,
                      std::string_view dateName) {
    // The order is that of the columns in insertNote and updateNote. The Add members take lx after
    // the remark, here it comes second; as all are Text, the compiler would not notice two swapped
    // arguments.
    return {sDDBH, sLX, requiredDate(sDateOn, dateName), sEmployee, sDescri, sCK};
}
db::Params numbered(Text sBH, db::Params values) {
    // The six shared values become seven with BH in front, as insertNote expects.
    values.insert(values.begin(), sBH);
    return values;
}
db::Params identified(db::Params values, Id id) {
    // The ID goes behind the six values, to the placeholder of the WHERE clause.
    values.emplace_back(id);
    return values;
}
} // namespace

// Stock receipts ------------------------------------------------------------

Records<RKDRecord> eTavecDBCall::ShowRKDByID(Id sRKDID) {
    return select<RKDRecord>(noteByID(receipts), {sRKDID}, noteFills<RKDRecord>(), "查询入库单");
}

// Finds the note by its number, not by its ID. The values bind the new mark, the number and the
// mark the note must still carry.
Rows eTavecDBCall::SHENHERKD(Text sBH) {
    return write(stock::markStatement(receipts.table), stock::auditValues(sBH), "审核入库单");
}

// The audit's statement with the two marks exchanged.
Rows eTavecDBCall::SHENHERKDCX(Text sBH) {
    return write(stock::markStatement(receipts.table), stock::undoValues(sBH), "撤销入库单审核");
}

Rows eTavecDBCall::AddRKD(Text sBH, Text sDDBH, Text sDateOn, Text sEmployee, Text sDescri, Text sLX,
                          Text sCK) {
    return write(insertNote(receipts),
                 numbered(sBH, noteValues(sDDBH, sLX, sDateOn, sEmployee, sDescri, sCK, "入库时间")),
                 "添加入库单");
}

Rows eTavecDBCall::RemoveRKD(Id sRKDID) {
    return write(deleteNote(receipts), {sRKDID}, "删除入库单");
}

Rows eTavecDBCall::ModifyRKD(Id sRKDID, Text sDDBH, Text sLX, Text sDateOn, Text sEmployee, Text sDescri,
                             Text sCK) {
    return write(updateNote(receipts),
                 identified(noteValues(sDDBH, sLX, sDateOn, sEmployee, sDescri, sCK, "入库时间"), sRKDID),
                 "修改入库单");
}

Records<RKDRecord> eTavecDBCall::ShowRKD() {
    return select<RKDRecord>(noteList(receipts), {}, listFills<RKDRecord>(), "查询入库单");
}

// Same statement and fills as ShowRKD, but the rows go to the sink instead of into a returned
// collection.
bool eTavecDBCall::ShowRKDRows(Shown<RKDRecord> shown, const RowSink& row) {
    return selectRows<RKDRecord>(noteList(receipts), {}, listFills<RKDRecord>(), shown, row, "查询入库单");
}

// The caller brings the whole statement with its values; this member adds the table name rkd and
// the list's fills.
Records<RKDRecord> eTavecDBCall::ShowRKDByWN(Text sStr, const db::Params& values) {
    return selectQuery<RKDRecord>(sStr, values, {"rkd"}, listFills<RKDRecord>(), "查询入库单");
}

bool eTavecDBCall::ShowRKDByWNRows(Text sStr, const db::Params& values, Shown<RKDRecord> shown,
                                   const RowSink& row) {
    return selectQueryRows<RKDRecord>(sStr, values, {"rkd"}, listFills<RKDRecord>(), shown, row,
                                      "查询入库单");
}

// Stock issues --------------------------------------------------------------

Records<CKDRecord> eTavecDBCall::ShowCKD() {
    return select<CKDRecord>(noteList(issues), {}, listFills<CKDRecord>(), "查询出库单");
}

bool eTavecDBCall::ShowCKDRows(Shown<CKDRecord> shown, const RowSink& row) {
    return selectRows<CKDRecord>(noteList(issues), {}, listFills<CKDRecord>(), shown, row, "查询出库单");
}

// Deletes by ID whatever the note's status; an ID that no row has deletes nothing.
Rows eTavecDBCall::RemoveCKD(Id sCKDID) {
    return write(deleteNote(issues), {sCKDID}, "删除出库单");
}

Rows eTavecDBCall::AddCKD(Text sBH, Text sDDBH, Text sDateOn, Text sEmployee, Text sDescri, Text sLX,
                          Text sCK) {
    return write(insertNote(issues),
                 numbered(sBH, noteValues(sDDBH, sLX, sDateOn, sEmployee, sDescri, sCK, "出库时间")),
                 "添加出库单");
}

Records<CKDRecord> eTavecDBCall::ShowCKDByID(Id sCKDID) {
    return select<CKDRecord>(noteByID(issues), {sCKDID}, noteFills<CKDRecord>(), "查询出库单");
}

// The counterpart of ModifyRKD: the same value order, with the issue's own table, key and date
// label.
Rows eTavecDBCall::ModifyCKD(Id sCKDID, Text sDDBH, Text sLX, Text sDateOn, Text sEmployee, Text sDescri,
                             Text sCK) {
    return write(updateNote(issues),
                 identified(noteValues(sDDBH, sLX, sDateOn, sEmployee, sDescri, sCK, "出库时间"), sCKDID),
                 "修改出库单");
}

Rows eTavecDBCall::SHENHECKD(Text sBH) {
    return write(stock::markStatement(issues.table), stock::auditValues(sBH), "审核出库单");
}

Rows eTavecDBCall::SHENHECKDCX(Text sBH) {
    return write(stock::markStatement(issues.table), stock::undoValues(sBH), "撤销出库单审核");
}

Records<CKDRecord> eTavecDBCall::ShowCKDByWN(Text sStr, const db::Params& values) {
    return selectQuery<CKDRecord>(sStr, values, {"ckd"}, listFills<CKDRecord>(), "查询出库单");
}

bool eTavecDBCall::ShowCKDByWNRows(Text sStr, const db::Params& values, Shown<CKDRecord> shown,
                                   const RowSink& row) {
    return selectQueryRows<CKDRecord>(sStr, values, {"ckd"}, listFills<CKDRecord>(), shown, row,
                                      "查询出库单");
}

} // namespace tavik

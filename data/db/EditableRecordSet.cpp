/*
 * Reads a whole query into memory, then lets one row at a time be changed and written back. open()
 * fills rows_ and the per-column vectors columns_, dates_, numbers_ and secret_, which share one
 * index with the cells of a row. A pending edit lives in buffer_ and dirty_, and edit_ tells
 * whether it changes the row at position_ or adds one. update() turns the dirty cells into one
 * statement and touches rows_ only after that has run. Edits need keyColumn_, which is set only
 * when the columns come from one table and include its key.
 */
#include "db/EditableRecordSet.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/PasswordHash.h"
#include "core/Text.h"
#include "db/CallerQuery.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ThreadConnection.h"

#include <cmath>

namespace tavik::db {

namespace {
constexpr const char* Operation = "记录集";

[[noreturn]] void refuse(int number, const std::string& description) {
    throw DbError(Operation, number, description);
}

} // namespace

void EditableRecordSet::open(ConnectionPtr connection, const std::string& sql, const Params& params,
                             std::vector<std::string> tables) {
    // Closing first and setting open_ near the end means a call that throws leaves the record set
    // closed, its former rows gone.
    close();
    std::vector<Row> rows;
    {
        CallerQuery query(*connection, std::move(tables), Operation);
        Command command = query.prepare(sql, params);
        const int n = command.statement().columnCount();
        query.read([&] {
            for (auto rs = command.open(); !rs.eof(); rs.moveNext()) {
                query.countRow();
                // Cells start as NULL and take the raw text. Trimming and date display wait until
                // field(), so the key and the unchanged cells stay as stored.
                Row row(n);
                for (int i = 0; i < n; ++i)
                    if (!rs.isNull(i))
                        row[i].value = rs.rawText(i);
                rows.push_back(std::move(row));
            }
        });
    }

    // Where each column comes from, read from the same text prepared without
    // the caller's rules (which turn a secret column into NULL, hiding its
    // origin). It passed the rules above, and it is only prepared, never run.
    Command described(*connection, sql, Operation);
    const Statement& stmt = described.statement();
    const int n = stmt.columnCount();
    std::string table;
    bool singleTable = true;
    std::vector<std::string> origins(n);
    for (int i = 0; i < n; ++i) {
        const std::string_view t = stmt.columnTable(i);
        // One column without a table name, or a second table, makes the whole set read-only:
        // table_ stays empty and keyColumn_ stays -1, which is what isUpdatable() tests. Table
        // names differing only in case count as the same.
        if (t.empty() || (!table.empty() && !equalsIgnoreCase(table, t)))
            singleTable = false;
        else if (table.empty())
            table = t;
        columns_.emplace_back(stmt.columnName(i));
        origins[i] = stmt.columnOrigin(i);
        dates_.push_back(stmt.isDateColumn(i));
        numbers_.push_back(stmt.numberColumn(i));
    }
    secret_.assign(n, false);
    // Both lookups go by the column's origin, so an alias in the SELECT hides neither a secret
    // column nor the key. If the key is selected twice, the last one is used.
    if (singleTable && !table.empty()) {
        table_ = table;
        for (int i = 0; i < n; ++i) {
            secret_[i] = isSecretColumn(table_, origins[i]);
            if (connection->isRowKey(table_, origins[i]))
                keyColumn_ = i;
        }
    }
    rows_ = std::move(rows);
    connection_ = std::move(connection);
    open_ = true;
    position_ = 0;
}

void EditableRecordSet::close() {
    open_ = false;
    connection_.reset();
    table_.clear();
    columns_.clear();
    dates_.clear();
    numbers_.clear();
    secret_.clear();
    rows_.clear();
    keyColumn_ = -1;
    position_ = 0;
    edit_ = Edit::None;
}

void EditableRecordSet::requireOpen() const {
    if (!open_)
        refuse(LibraryError::NotConnected, "记录集未打开");
}

// While a row is being added, buffer_ is the current row, so fields can be read and set even when
// the set is empty or at its end.
void EditableRecordSet::requireRow() const {
    requireOpen();
    if (edit_ != Edit::Add && (position_ < 0 || position_ >= static_cast<std::int64_t>(rows_.size())))
        refuse(LibraryError::BadArgument, "没有当前记录");
}

void EditableRecordSet::requireUpdatable() const {
    if (!isUpdatable())
        refuse(LibraryError::NotUpdatable, "记录集不可更新: 查询须来自一个表并包含其编号列");
}

// With duplicate column names the first one wins. There is no return at the end because refuse()
// throws.
int EditableRecordSet::column(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (equalsIgnoreCase(columns_[i], name))
            return static_cast<int>(i);
    refuse(LibraryError::BadArgument, "没有这一列: " + std::string(name));
}

std::int64_t EditableRecordSet::recordCount() const {
    requireOpen();
    return static_cast<std::int64_t>(rows_.size());
}

bool EditableRecordSet::eof() const {
    requireOpen();
    return position_ >= static_cast<std::int64_t>(rows_.size());
}

void EditableRecordSet::moveFirst() {
    requireOpen();
    // Moving drops a pending edit without writing it; moveNext() does the same, even at the end,
    // where the position no longer changes.
    edit_ = Edit::None;
    position_ = 0;
}

void EditableRecordSet::moveNext() {
    requireOpen();
    edit_ = Edit::None;
    if (position_ < static_cast<std::int64_t>(rows_.size()))
        ++position_;
}

std::string EditableRecordSet::field(std::string_view name) const {
    requireRow();
    const int i = column(name);
    // rows_ or buffer_ can hold a hash here once setField() has stored one, so the flag is tested
    // before the cell is looked at.
    if (secret_[i])
        return {};
    // During an edit the buffer is read, so a caller sees its own assignments before update().
    const Row& row = edit_ == Edit::None ? rows_[position_] : buffer_;
    if (!row[i].value)
        return {};
    const std::string& raw = *row[i].value;
    // Text in a date column that is not in the stored form is shown like other text, trimmed.
    if (dates_[i] && isStoredDate(raw))
        return displayDate(raw);
    return std::string(trimBlanks(raw));
}

bool EditableRecordSet::isNull(std::string_view name) const {
    requireRow();
    const int i = column(name);
    const Row& row = edit_ == Edit::None ? rows_[position_] : buffer_;
    return !row[i].value.has_value();
}

// Assigning a field of the current row starts changing it (AddNew has
// started a new row already).
void EditableRecordSet::beginChange() {
    // Later assignments to the same row, and those after addNew(), must keep the buffer: copying
    // the row again would lose the fields already set.
    if (edit_ != Edit::None)
        return;
    buffer_ = rows_[position_];
    dirty_.assign(columns_.size(), false);
    edit_ = Edit::Change;
}

// The value is checked before buffer_ is written, so a refused one leaves the cell and its dirty
// flag as they were.
void EditableRecordSet::setField(std::string_view name, const std::string& value) {
    requireRow();
    requireUpdatable();
    const int i = column(name);
    beginChange();
    std::string stored(trimBlanks(value));
    if (secret_[i]) {
        // The hash is made from the value as given, blanks included, not from the trimmed text.
        stored = hashPassword(value);
    } else if (dates_[i]) {
        if (trimBlanks(value).empty()) {
            setFieldNull(name);
            return;
        }
        auto date = parseDateTime(value);
        if (!date)
            refuse(LibraryError::BadDate, "日期格式错误: " + headOf(value));
        stored = date->stored();
    } else if (numbers_[i] != Statement::NumberColumn::No) {
        // A number column takes a number or nothing, on either engine: text
        // stored there would be an amount no sum or balance can read.
        if (stored.empty()) {
            setFieldNull(name);
            return;
        }
        // The parsed number serves only for the checks; what is stored is the trimmed text itself.
        // A Whole column must pass parseInteger() too.
        const auto number = parseNumber(stored);
        if (!number || (numbers_[i] == Statement::NumberColumn::Whole && !parseInteger(stored)))
            refuse(LibraryError::BadNumber, "数字格式错误: " + headOf(value));
        // Written as a negated "less than" so that NaN, for which every such comparison is false,
        // is refused as well.
        if (!(std::fabs(*number) < NumberLimit))
            refuse(LibraryError::BadNumber,
                   "数字超出范围: " + headOf(value) + "（绝对值须小于 10000000000）");
    }
    buffer_[i].value = std::move(stored);
    dirty_[i] = true;
}

void EditableRecordSet::setFieldNull(std::string_view name) {
    requireRow();
    requireUpdatable();
    const int i = column(name);
    beginChange();
    buffer_[i].value.reset();
    dirty_[i] = true;
}

// position_ stays where it was until update() appends the row, so moving away gives up the new
// row. Calling this again starts over with an empty one.
void EditableRecordSet::addNew() {
    requireOpen();
    requireUpdatable();
    buffer_.assign(columns_.size(), Cell{});
    dirty_.assign(columns_.size(), false);
    edit_ = Edit::Add;
}

// The rows were read through connection_, as it saw the file then: written
// back only while it still serves the file (db::checkedAgain). A file
// copied over or renamed over since has another connection serve it, and
// the rows held here may be of the content replaced.
void EditableRecordSet::requireFileAsRead() const {
    if (checkedAgain(connection_) != connection_)
        refuse(LibraryError::DatabaseInDoubt, describeFileFault(FileFault::InDoubt, connection_->path()));
}

void EditableRecordSet::update() {
    requireOpen();
    if (edit_ == Edit::None)
        return; // nothing pending: as a record set without edits, Update changes nothing
    requireFileAsRead();
    // The three lists grow together, and params follows the same column order for either
    // statement. With columns a and b dirty, names is a,b (each quoted), markers is ?,? and
    // assignments is a=?,b=?; INSERT uses the first two, UPDATE the third.
    std::string names, markers, assignments;
    Params params;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!dirty_[i])
            continue;
        const std::string name = quoteIdentifier(columns_[i]);
        if (!params.empty()) {
            names += ",";
            markers += ",";
            assignments += ",";
        }
        names += name;
        markers += "?";
        assignments += name + "=?";
        params.push_back(buffer_[i].value ? Value(*buffer_[i].value) : Value());
    }
    const std::string table = quoteIdentifier(table_);
    // Only assigned columns are named, so the table's defaults fill the others. A new row with
    // nothing assigned needs DEFAULT VALUES, since an empty column list is not valid SQL.
    if (edit_ == Edit::Add) {
        const std::string sql = params.empty()
                                    ? "INSERT INTO " + table + " DEFAULT VALUES"
                                    : "INSERT INTO " + table + " (" + names + ") VALUES (" + markers + ")";
        Command(*connection_, sql, Operation).bind(params).execute();
        // The row needs its new key in memory, or a later update() or deleteCurrent() could not
        // address it. It is read before anything else is inserted on this connection.
        buffer_[keyColumn_].value = std::to_string(connection_->lastInsertId());
        rows_.push_back(buffer_);
        position_ = static_cast<std::int64_t>(rows_.size()) - 1;
    } else if (!params.empty()) {
        // The key comes from rows_, not buffer_, because the edit may have changed the key itself
        // and the table still has the old one. It goes last to match the marker in WHERE.
        params.push_back(rows_[position_][keyColumn_].value.value_or(""));
        const std::string sql = "UPDATE " + table + " SET " + assignments + " WHERE " +
                                quoteIdentifier(columns_[keyColumn_]) + "=?";
        Command(*connection_, sql, Operation).bind(params).execute();
        rows_[position_] = buffer_;
    }
    // Reached only when the statement succeeded. If it throws, the edit stays pending with its
    // buffer, and update() can be called again.
    edit_ = Edit::None;
}

void EditableRecordSet::deleteCurrent() {
    requireRow();
    requireUpdatable();
    requireFileAsRead();
    edit_ = Edit::None;
    const std::string sql =
        "DELETE FROM " + quoteIdentifier(table_) + " WHERE " + quoteIdentifier(columns_[keyColumn_]) + "=?";
    Command(*connection_, sql, Operation).bind({rows_[position_][keyColumn_].value.value_or("")}).execute();
    // position_ is not moved: it now names the row that followed, or the end if the last row was
    // deleted. A caller deleting in a loop must not call moveNext() after it.
    rows_.erase(rows_.begin() + position_);
}

} // namespace tavik::db

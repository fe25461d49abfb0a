/*
 * Runs one prepared SQLite statement behind the general Statement interface. A caller binds by
 * index from 1, steps to each row, reads that row's columns, then resets to run again with the
 * same values or clears to drop them. Failures come back as false or Step::Failed, with the reason
 * left in the SQLite connection. Text in a cell is a view into SQLite's memory, good only until
 * the statement next steps, resets or is finalized.
 */
#include "db/file/FileStatement.h"

#include "core/Text.h"
#include "db/Affinity.h"
#include "db/file/Step.h"

#include <sqlite3.h>

namespace tavik::db {

FileStatement::FileStatement(sqlite3_stmt* statement, bool single) : stmt_(statement), single_(single) {}

FileStatement::~FileStatement() {
    // The result is not looked at: it repeats the last step's failure, and the statement is freed
    // either way.
    sqlite3_finalize(stmt_);
}

bool isDateType(const char* declaredType) {
    // The word counts anywhere in the type and in either case, so DATETIME is a date type too.
    return declaredType && toLowerAscii(declaredType).find("date") != std::string::npos;
}

bool FileStatement::readOnly() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

int FileStatement::parameterCount() const {
    // SQLite gives the highest parameter index: three plain ? marks give 3, but a lone ?5 gives 5.
    return sqlite3_bind_parameter_count(stmt_);
}

bool FileStatement::bindNull(int index) {
    return sqlite3_bind_null(stmt_, index) == SQLITE_OK;
}

bool FileStatement::bindInteger(int index, std::int64_t value) {
    return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool FileStatement::bindReal(int index, double value) {
    return sqlite3_bind_double(stmt_, index, value) == SQLITE_OK;
}

bool FileStatement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the bytes before it returns, so the caller's text need not
    // outlive the call.
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool FileStatement::bindBlob(int index, std::string_view bytes) {
    return sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

Statement::Step FileStatement::step() {
    // The namespace is spelled out because a plain step would name this method itself.
    switch (db::step(stmt_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Failed;
    }
}

void FileStatement::reset() {
    sqlite3_reset(stmt_);
}

void FileStatement::clear() {
    // A reset alone keeps the bound values; clearing makes each parameter NULL, so no value
    // carries over into the next use.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t FileStatement::changes() const {
    // SQLite counts for the whole connection, so this must be read before another statement there
    // changes rows.
    return sqlite3_changes64(sqlite3_db_handle(stmt_));
}

int FileStatement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

namespace {
std::string_view viewOf(const char* text) {
    // SQLite names no table or origin for an expression, and a string_view must not be built from
    // null.
    return text ? std::string_view(text) : std::string_view();
}
} // namespace

std::string_view FileStatement::columnName(int column) const {
    return viewOf(sqlite3_column_name(stmt_, column));
}

bool FileStatement::isDateColumn(int column) const {
    return isDateType(sqlite3_column_decltype(stmt_, column));
}

namespace {
// What numbers a declared type holds (the club's schema declares INTEGER
// and REAL).
Statement::NumberColumn numberType(const char* declaredType) {
    if (!declaredType || isDateType(declaredType)) // an expression, or a date (of numeric affinity)
        return Statement::NumberColumn::No;
    // Numeric goes with Real because such a column may hold fractions.
    switch (affinityOf(declaredType)) {
    case Affinity::Integer:
        return Statement::NumberColumn::Whole;
    case Affinity::Real:
    case Affinity::Numeric:
        return Statement::NumberColumn::Decimal;
    case Affinity::Text:
    case Affinity::Blob:
        break;
    }
    return Statement::NumberColumn::No;
}
} // namespace

Statement::NumberColumn FileStatement::numberColumn(int column) const {
    return numberType(sqlite3_column_decltype(stmt_, column));
}

std::string_view FileStatement::columnTable(int column) const {
    return viewOf(sqlite3_column_table_name(stmt_, column));
}

std::string_view FileStatement::columnOrigin(int column) const {
    // The column's own name behind an alias: for SELECT Name AS n this is Name, while columnName
    // gives n.
    return viewOf(sqlite3_column_origin_name(stmt_, column));
}

// The column's value is asked of SQLite once (sqlite3_column_value) and read
// from there: each sqlite3_column_* call checks the statement and the column
// again, and a list reads every cell of its rows. The library's connections
// run without SQLite's mutex, one thread each (FileConnection.cpp), where
// SQLite makes no difference between the value it hands here and any other.
Cell FileStatement::cell(int column) const {
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return {Cell::Kind::Integer, sqlite3_value_int64(value), 0, {}};
    case SQLITE_FLOAT:
        return {Cell::Kind::Real, 0, sqlite3_value_double(value), {}};
    default: {
        // Text is asked for before its length, since the conversion may change the byte count. A
        // blob takes this path too, told apart by the last field.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return {Cell::Kind::Text, 0, 0,
                std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(value))),
                type == SQLITE_BLOB};
    }
    }
}

std::string FileStatement::rawText(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The copy outlives the row. NULL and empty text both come back empty here.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t FileStatement::integer(int column) const {
    // SQLite converts what it holds: NULL gives 0, and the text 12abc gives 12.
    return sqlite3_column_int64(stmt_, column);
}

double FileStatement::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

} // namespace tavik::db

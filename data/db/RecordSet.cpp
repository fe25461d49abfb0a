#include "db/RecordSet.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "db/Command.h"
#include "db/Step.h"

#include <sqlite3.h>

#include <charconv>
#include <span>

namespace tavik::db {

RecordSet::RecordSet(Command& command) : command_(&command), stmt_(command.handle()) {
    const int n = sqlite3_column_count(stmt_);
    dateColumns_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        dateColumns_[i] = isDateType(sqlite3_column_decltype(stmt_, i));
    moveNext();
}

bool isDateType(const char* declaredType) {
    return declaredType && toLowerAscii(declaredType).find("date") != std::string::npos;
}

void RecordSet::moveNext() {
    if (eof_)
        return;
    const int rc = step(stmt_);
    if (rc == SQLITE_ROW)
        return;
    eof_ = true;
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        command_->fail();
}

int RecordSet::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string_view RecordSet::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? std::string_view(name) : std::string_view();
}

int RecordSet::columnIndex(std::string_view name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (equalsIgnoreCase(columnName(i), name))
            return i;
    return -1;
}

bool RecordSet::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string RecordSet::text(int column) const {
    std::string scratch;
    return std::string(textView(column, scratch));
}

namespace {
// Room for an integer's digits (a sign and 19 digits) or a date's display form
// at the start of `scratch`: written there without resizing the text each time.
char* shortRoom(std::string& scratch) {
    constexpr std::size_t Room = 24;
    static_assert(Room >= StoredDateLength);
    if (scratch.size() < Room)
        scratch.resize(Room);
    return scratch.data();
}
} // namespace

// The column's value is asked of SQLite once (sqlite3_column_value) and read
// from there: each sqlite3_column_* call checks the statement and the column
// again, and a list reads every cell of its rows. The library's connections
// run without SQLite's mutex, one thread each (Connection.cpp), where SQLite
// makes no difference between the value it hands here and any other.
std::string_view RecordSet::textView(int column, std::string& scratch) const {
    sqlite3_value* value = sqlite3_column_value(stmt_, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        char* digits = shortRoom(scratch);
        const auto end = std::to_chars(digits, digits + 24, sqlite3_value_int64(value)).ptr;
        return {digits, static_cast<std::size_t>(end - digits)};
    }
    case SQLITE_FLOAT:
        scratch = formatNumber(sqlite3_value_double(value));
        return scratch;
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        std::string_view text(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
        if (dateColumns_[static_cast<std::size_t>(column)]) {
            char* display = shortRoom(scratch);
            if (const std::size_t length =
                    displayStoredDate(text, std::span<char, StoredDateLength>(display, StoredDateLength)))
                return {display, length};
        }
        // Most texts have no blank at either end.
        if (text.empty() || (text.front() != ' ' && text.back() != ' '))
            return text;
        return trimBlanks(text);
    }
    }
}

std::string RecordSet::rawText(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t RecordSet::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double RecordSet::real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

} // namespace tavik::db

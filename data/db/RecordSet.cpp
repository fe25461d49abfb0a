#include "db/RecordSet.h"

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "db/Command.h"
#include "db/Step.h"

#include <sqlite3.h>

#include <charconv>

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

std::string_view RecordSet::textView(int column, std::string& scratch) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        char digits[24];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(stmt_, column)).ptr;
        scratch.assign(digits, end);
        return scratch;
    }
    case SQLITE_FLOAT:
        scratch = formatNumber(sqlite3_column_double(stmt_, column));
        return scratch;
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        std::string_view value(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
        if (dateColumns_[column] && isStoredDate(value)) {
            displayDate(value, scratch);
            return scratch;
        }
        return trimBlanks(value);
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

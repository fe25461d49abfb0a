/*
 * Teaches an SQLite connection a two-argument SQL function that takes the year, month or day out
 * of a date. The callback settles the part first, then goes by the value's storage type: a number
 * can only be a year, while text is tried as a stored date, as a typed date and last as a bare
 * year. An empty optional on this path ends as SQL NULL; an unknown part is an error.
 */
#include "db/file/DatePart.h"

#include "core/DateText.h"
#include "core/Text.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>

namespace tavik::db {

namespace {

enum class Part { Year, Month, Day };

std::optional<Part> partNamed(std::string_view name) {
    name = trimBlanks(name);
    if (equalsIgnoreCase(name, "yyyy"))
        return Part::Year;
    if (equalsIgnoreCase(name, "m"))
        return Part::Month;
    if (equalsIgnoreCase(name, "d"))
        return Part::Day;
    return std::nullopt;
}

// Checks nothing: callers must pass a range inside the text that holds digits only. In
// "2010-05-27", from 5 with count 2 gives 0, then 0 * 10 + 5 = 5.
int digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// "99" is the year 99, while "0000" gives none, as years start at 1.
std::optional<int> yearAlone(std::string_view text) {
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const int year = digits(text, 0, text.size());
    return year >= 1 ? std::optional<int>(year) : std::nullopt;
}

std::optional<int> partOf(Part part, std::string_view date) {
    date = trimBlanks(date);
    // Stored dates are by far the common case (every row of a grouping).
    if (isStoredDate(date)) {
        switch (part) {
        case Part::Year:
            return digits(date, 0, 4);
        case Part::Month:
            return digits(date, 5, 2);
        case Part::Day:
            return digits(date, 8, 2);
        }
    }
    if (auto parsed = parseDateTime(date)) {
        switch (part) {
        case Part::Year:
            return parsed->year;
        case Part::Month:
            return parsed->month;
        case Part::Day:
            return parsed->day;
        }
    }
    if (part == Part::Year)
        return yearAlone(date);
    return std::nullopt;
}

void datePartFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto part = partNamed(name ? name : "");
    if (!part) {
        sqlite3_result_error(context, "DATEPART 只能取 'yyyy'、'm' 或 'd'", -1);
        return;
    }
    std::optional<int> value;
    switch (sqlite3_value_type(argv[1])) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 year = sqlite3_value_int64(argv[1]);
        // Same range as yearAlone(); any other number, or a month or day asked of one, leaves
        // `value` empty.
        if (*part == Part::Year && year >= 1 && year <= 9999)
            value = static_cast<int>(year);
        break;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        // The byte count is asked for after the text, so it measures the UTF-8 form just fetched.
        value = partOf(*part, std::string_view(text ? text : "",
                                               static_cast<std::size_t>(sqlite3_value_bytes(argv[1]))));
        break;
    }
    default:
        break;
    }
    if (value)
        sqlite3_result_int(context, *value);
    else
        sqlite3_result_null(context);
}

} // namespace

void registerDatePart(sqlite3* db) {
    sqlite3_create_function_v2(db, "datepart", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &datePartFunction, nullptr, nullptr, nullptr);
}

} // namespace tavik::db

/*
 * Adds SQL functions to a SQLite connection: a test for numbers and sums kept in DecimalSum. The
 * sums share exactSumStep(), which gathers a group in an ExactSum, and differ only in whether
 * finish() rounds. Rows whose amount cannot be read are left out but counted, and the count is
 * appended to the result as a note. unreadNote() writes that note and sumTextOf() takes it apart
 * again, so the two must stay in step.
 */
#include "db/SqlFunctions.h"

#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "db/DatePart.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <string>

namespace tavik::db {

namespace {

// The answer is 1 or 0 and not NULL, even for a NULL argument; a blob gives 0 too.
void isNumber(sqlite3_context* context, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(context, 1);
        return;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        sqlite3_result_int(context, parseNumber(text ? text : "").has_value() ? 1 : 0);
        return;
    }
    default:
        sqlite3_result_int(context, 0);
    }
}

// What exact_sum has gathered of its group so far.
struct ExactSum {
    DecimalSum sum;
    std::int64_t unread = 0; // lines whose amount is no number
};

// The group's state, made at its first row; none before.
ExactSum* exactSumOf(sqlite3_context* context, bool make) {
    // SQLite supplies this memory zeroed and frees it without running destructors, so it holds
    // only a pointer to the state. Asking for 0 bytes allocates nothing and gives null when the
    // group had no row.
    auto** state = static_cast<ExactSum**>(sqlite3_aggregate_context(context, make ? sizeof(ExactSum*) : 0));
    if (!state)
        return nullptr;
    if (!*state && make)
        *state = new ExactSum;
    return *state;
}

// Adds one stored amount to `sum` as the text it spells; false, adding
// nothing, when that is no number: NULL, an empty text or one of blanks, a
// text or a blob spelling no number.
bool addValue(DecimalSum& sum, sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        sum.add(static_cast<std::int64_t>(sqlite3_value_int64(value)));
        return true;
    case SQLITE_FLOAT:
        return sum.add(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        // The byte count is asked for after the text, as SQLite may convert the value to UTF-8
        // first and the count must describe the converted form.
        return text && sum.add(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_BLOB: {
        // An older file or a tool may have stored the amount's text as bytes.
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        // SQLite gives a null pointer for a blob of length zero, which therefore counts as no
        // number.
        return bytes &&
               sum.add(std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    default:
        return false;
    }
}

void exactSumStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    ExactSum* group = exactSumOf(context, true);
    if (!group) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (argc == 1) {
        if (!addValue(group->sum, argv[0]))
            ++group->unread;
        return;
    }
    // x less y: a row counts whole or not at all.
    DecimalSum amount, less;
    // Both values go into sums of their own first, so an unreadable second one leaves nothing of
    // the first in the group. 10 and 3 add 7; 10 and NULL add nothing and raise unread by one.
    if (addValue(amount, argv[0]) && addValue(less, argv[1])) {
        group->sum.add(amount);
        group->sum.subtract(less);
    } else {
        ++group->unread;
    }
}

void finish(sqlite3_context* context, bool rounded) {
    // Takes ownership of the state that exactSumOf() made, and frees it on return.
    std::unique_ptr<ExactSum> group(exactSumOf(context, false));
    // A group without rows gives NULL, as SQL's own sum() does. One whose rows were all unreadable
    // still gives a text, with the note.
    if (!group) {
        sqlite3_result_null(context);
        return;
    }
    const std::string text =
        (rounded ? group->sum.text(2) : group->sum.exactText()) + unreadNote(group->unread);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is gone once this function returns.
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void exactSumFinal(sqlite3_context* context) {
    finish(context, true);
}

void unroundedSumFinal(sqlite3_context* context) {
    finish(context, false);
}

constexpr std::string_view NoteStart = "（另有 ", NoteEnd = " 行金额无法读取，未计入）";

} // namespace

std::string unreadNote(std::int64_t lines) {
    // With nothing unread the sum stays a bare number text.
    if (lines == 0)
        return {};
    return std::string(NoteStart) + std::to_string(lines) + std::string(NoteEnd);
}

// Splits "12.34（另有 2 行金额无法读取，未计入）" into "12.34" and 2. A text without a complete note comes back
// whole with 0. The returned text is a view into the argument, which must outlive it.
SumText sumTextOf(std::string_view text) {
    if (!text.ends_with(NoteEnd))
        return {text, 0};
    const std::string_view head = text.substr(0, text.size() - NoteEnd.size());
    const auto start = head.rfind(NoteStart);
    if (start == std::string_view::npos)
        return {text, 0};
    const std::string_view digits = head.substr(start + NoteStart.size());
    std::int64_t lines = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), lines);
    // The count must fill the whole space between the two parts and be above zero, since
    // unreadNote() writes no note for zero.
    if (error != std::errc() || end != digits.data() + digits.size() || lines <= 0)
        return {text, 0};
    return {head.substr(0, start), lines};
}

// SQLite keeps functions per connection, so each connection whose SQL uses them needs this call.
void registerSqlFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "is_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &isNumber, nullptr, nullptr, nullptr);
    // SQLite chooses by the number of arguments, so both forms of exact_sum are registered, and
    // exactSumStep() tells them apart by argc.
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "exact_sum", arguments,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, nullptr,
                                   &exactSumStep, &exactSumFinal, nullptr);
    sqlite3_create_function_v2(db, "unrounded_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, nullptr, &exactSumStep, &unroundedSumFinal, nullptr);
    registerDatePart(db);
}

} // namespace tavik::db

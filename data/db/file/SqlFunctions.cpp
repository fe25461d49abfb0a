#include "db/file/SqlFunctions.h"

#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "db/file/DatePart.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <string>

namespace tavik::db {

namespace {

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

// The group's sum so far, made at its first row; none before.
DecimalSum* exactSumOf(sqlite3_context* context, bool make) {
    auto** state =
        static_cast<DecimalSum**>(sqlite3_aggregate_context(context, make ? sizeof(DecimalSum*) : 0));
    if (!state)
        return nullptr;
    if (!*state && make)
        *state = new DecimalSum;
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
        return text && sum.add(std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    case SQLITE_BLOB: {
        // An older file or a tool may have stored the amount's text as bytes.
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
        return bytes &&
               sum.add(std::string_view(bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))));
    }
    default:
        return false;
    }
}

// Whether a stored amount reads as one, as addValue reads it.
bool readable(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return true;
    case SQLITE_FLOAT:
        return std::isfinite(sqlite3_value_double(value));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        DecimalSum scratch;
        return addValue(scratch, value);
    }
    default:
        return false;
    }
}

void exactSumStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    DecimalSum* group = exactSumOf(context, true);
    if (!group) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (argc == 1) {
        addValue(*group, argv[0]);
        return;
    }
    // x less y: a row counts whole or not at all.
    DecimalSum amount, less;
    if (addValue(amount, argv[0]) && addValue(less, argv[1])) {
        group->add(amount);
        group->subtract(less);
    }
}

void finish(sqlite3_context* context, bool rounded) {
    std::unique_ptr<DecimalSum> group(exactSumOf(context, false));
    if (!group) {
        sqlite3_result_null(context);
        return;
    }
    const std::string text = rounded ? group->text(2) : group->exactText();
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A stored balance moved by a number of fen, by the one rule of amounts: the
// balance read as addValue reads an amount, rounded once to the fen, the fen
// added; the new balance as a REAL of whole fen. A balance that is no
// amount fails the statement (SQLITE_MISMATCH), as does a balance beyond
// Money::MaxFen (SQLITE_RANGE): no money moves over either.
void balanceMoved(sqlite3_context* context, int, sqlite3_value** argv) {
    DecimalSum stored;
    if (!addValue(stored, argv[0])) {
        sqlite3_result_error(context, "balance_moved: the balance is no amount", -1);
        sqlite3_result_error_code(context, SQLITE_MISMATCH);
        return;
    }
    try {
        const auto balance = stored.money();
        if (!balance)
            throw MoneyRangeError();
        sqlite3_result_double(context, (*balance + Money::fromFen(sqlite3_value_int64(argv[1]))).yuan());
    } catch (const MoneyRangeError& error) {
        sqlite3_result_error(context, error.what(), -1);
        sqlite3_result_error_code(context, SQLITE_RANGE);
    }
}

void unreadLinesStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* lines = static_cast<std::int64_t*>(sqlite3_aggregate_context(context, sizeof(std::int64_t)));
    if (!lines) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (!readable(argv[0]) || (argc == 2 && !readable(argv[1])))
        ++*lines;
}

void unreadLinesFinal(sqlite3_context* context) {
    const auto* lines = static_cast<std::int64_t*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, lines ? *lines : 0);
}

void exactSumFinal(sqlite3_context* context) {
    finish(context, true);
}

void unroundedSumFinal(sqlite3_context* context) {
    finish(context, false);
}

} // namespace

void registerSqlFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "is_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &isNumber, nullptr, nullptr, nullptr);
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "exact_sum", arguments,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, nullptr,
                                   &exactSumStep, &exactSumFinal, nullptr);
    sqlite3_create_function_v2(db, "unrounded_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, nullptr, &exactSumStep, &unroundedSumFinal, nullptr);
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "unread_lines", arguments,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, nullptr,
                                   &unreadLinesStep, &unreadLinesFinal, nullptr);
    sqlite3_create_function_v2(db, "balance_moved", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &balanceMoved, nullptr, nullptr, nullptr);
    registerDatePart(db);
}

} // namespace tavik::db

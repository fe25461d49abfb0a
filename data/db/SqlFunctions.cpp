#include "db/SqlFunctions.h"

#include "core/DecimalSum.h"
#include "core/NumberText.h"
#include "core/Text.h"
#include "db/DatePart.h"

#include <sqlite3.h>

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

// What exact_sum has gathered of its group so far.
struct ExactSum {
    DecimalSum sum;
    bool any = false;   // a number was added
    std::string unread; // the first value that is no number, when one was met
    bool unreadMet = false;
};

// The group's state, made at its first row; none before.
ExactSum* exactSumOf(sqlite3_context* context, bool make) {
    auto** state = static_cast<ExactSum**>(sqlite3_aggregate_context(context, make ? sizeof(ExactSum*) : 0));
    if (!state)
        return nullptr;
    if (!*state && make)
        *state = new ExactSum;
    return *state;
}

// Adds one value to `sum`; false when it is no number (said in `unread`).
// An empty text or one of blanks only is no amount at all, as NULL is.
bool addValue(DecimalSum& sum, std::string& unread, sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        sum.add(static_cast<std::int64_t>(sqlite3_value_int64(value)));
        return true;
    case SQLITE_FLOAT:
        if (sum.add(sqlite3_value_double(value)))
            return true;
        unread = formatNumber(sqlite3_value_double(value));
        return false;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const std::string_view view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
        if (trimBlanks(view).empty() || sum.add(view))
            return true;
        unread = headOf(view);
        return false;
    }
    case SQLITE_BLOB:
        unread = "二进制数据";
        return false;
    default:
        return true;
    }
}

void exactSumStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A row lacking one of its two amounts has no amount, as their
    // difference in SQL has none.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return;
    ExactSum* group = exactSumOf(context, true);
    if (!group) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (group->unreadMet)
        return;
    if (argc == 1) {
        group->unreadMet = !addValue(group->sum, group->unread, argv[0]);
    } else {
        // x less y: y summed on its own and taken away.
        DecimalSum paid;
        group->unreadMet =
            !addValue(group->sum, group->unread, argv[0]) || !addValue(paid, group->unread, argv[1]);
        group->sum.subtract(paid);
    }
    group->any = true;
}

void exactSumFinal(sqlite3_context* context) {
    std::unique_ptr<ExactSum> group(exactSumOf(context, false));
    if (!group || (!group->any && !group->unreadMet)) {
        sqlite3_result_null(context);
        return;
    }
    const std::string text =
        group->unreadMet ? std::string(UnreadAmount) + group->unread : group->sum.text(2);
    sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerSqlFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "is_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &isNumber, nullptr, nullptr, nullptr);
    for (int arguments : {1, 2})
        sqlite3_create_function_v2(db, "exact_sum", arguments,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, nullptr,
                                   &exactSumStep, &exactSumFinal, nullptr);
    registerDatePart(db);
}

} // namespace tavik::db

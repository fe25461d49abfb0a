#include "db/SqlFunctions.h"

#include "core/NumberText.h"
#include "db/DatePart.h"

#include <sqlite3.h>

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

} // namespace

void registerSqlFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "is_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &isNumber, nullptr, nullptr, nullptr);
    registerDatePart(db);
}

} // namespace tavik::db

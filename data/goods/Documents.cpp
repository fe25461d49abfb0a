/*
 * Checks typed amounts, and recognises and reports a document number already in use.
 */
#include "goods/Documents.h"

#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <sqlite3.h>

#include <string>

namespace tavik::goods {

db::Value amountValue(std::string_view text, std::string_view what) {
    db::Value value = requiredNumber(text, what);
    // Zero passes and -0.5 throws; std::get needs requiredNumber to have returned a double.
    if (std::get<double>(value) < 0)
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          std::string(what) + "不能小于零: \"" + headOf(text) + "\"");
    return value;
}

bool isNumberClash(const db::DbError& error) {
    // This is an extended SQLite code, so an error carrying only the primary SQLITE_CONSTRAINT
    // does not match.
    return error.number() == SQLITE_CONSTRAINT_UNIQUE;
}

void refuseTakenNumber(std::string_view operation, std::string_view number) {
    throw db::DbError(std::string(operation), db::LibraryError::BadArgument,
                      "单据编号 \"" + headOf(number) + "\" 已被另一张单据使用");
}

} // namespace tavik::goods

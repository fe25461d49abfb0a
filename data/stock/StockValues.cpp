/*
 * Checks typed numbers before they are stored and builds the audit statement with its values. Text
 * is parsed by requiredNumber, then refused if negative where the field demands it, and amounts
 * are rounded last.
 */
#include "stock/StockValues.h"

#include "core/Money.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "facade/FacadeFrame.h"

namespace tavik::stock {

namespace {
// Expects a value holding a double; std::get throws for any other kind, NULL included. Zero
// passes.
double notBelowZero(const db::Value& value, std::string_view text, std::string_view what) {
    const double number = std::get<double>(value);
    if (number < 0)
        throw db::DbError("检查输入", db::LibraryError::BadNumber,
                          std::string(what) + "不能为负数: \"" + headOf(text) + "\"");
    return number;
}

double toFen(double yuan) {
    return Money::fromYuan(yuan).yuan();
}
} // namespace

db::Value signedNumber(std::string_view text, std::string_view what) {
    return requiredNumber(text, what);
}

db::Value signedAmount(std::string_view text, std::string_view what) {
    return toFen(std::get<double>(requiredNumber(text, what)));
}

db::Value lineNumber(std::string_view text, std::string_view what) {
    return notBelowZero(requiredNumber(text, what), text, what);
}

db::Value lineAmount(std::string_view text, std::string_view what) {
    // The sign is checked before the rounding, so -0.001 is refused instead of becoming 0.
    return toFen(notBelowZero(requiredNumber(text, what), text, what));
}

db::Value optionalPrice(std::string_view text, std::string_view what) {
    // Blanks alone count as empty and give NULL, while a typed 0 is stored as 0.
    if (trimBlanks(text).empty())
        return db::null();
    return lineNumber(text, what);
}

namespace {
constexpr const char* unaudited = "未审核";
constexpr const char* audited = "已审核";
} // namespace

std::string markStatement(std::string_view table) {
    return "UPDATE " + std::string(table) + " SET Status = ? WHERE BH = ? AND Status = ?";
}

db::Params auditValues(const std::string& number) {
    // In placeholder order: the new mark, the number, the mark required now.
    return {audited, number, unaudited};
}
db::Params undoValues(const std::string& number) {
    return {unaudited, number, audited};
}

} // namespace tavik::stock

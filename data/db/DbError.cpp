#include "db/DbError.h"

#include <sqlite3.h>

#include <string_view>

namespace tavik::db {

DbError::DbError(std::string operation, int number, std::string description)
    : std::runtime_error(operation + ": " + description), operation_(std::move(operation)), number_(number),
      description_(std::move(description)) {}

namespace {

// The unique keys of the schema, as the engine names them in its message
// ("index 'x'" for a key over an expression, "table.column" otherwise).
struct UniqueKey {
    std::string_view engineName;
    std::string_view description;
};
constexpr UniqueKey UniqueKeys[] = {
    {"index 'cus_card_unique'", "会员卡号重复"},
    {"index 'jf_card_unique'", "会员卡号重复：该卡号已有会员帐户"},
    {"index 'employee_login_unique'", "登录名重复：已有操作员使用该登录名"},
    {"hyhd.BH", "活动编号重复"},
    {"cgdd.BH", "单据编号重复"},
    {"cgth.BH", "单据编号重复"},
    {"lsdd.BH", "单据编号重复"},
    {"rkd.BH", "单据编号重复"},
    {"ckd.BH", "单据编号重复"},
    {"zkd.BH", "单据编号重复"},
    {"kctz.BH", "单据编号重复"},
};

} // namespace

std::string describeError(int code, const std::string& engineText) {
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        for (const auto& key : UniqueKeys)
            if (engineText.ends_with(key.engineName))
                return std::string(key.description);
        return "编号重复 (" + engineText + ")";
    }
    if ((code & 0xFF) == SQLITE_BUSY)
        return "数据库正被其他工作站长时间占用，请稍后再试 (" + engineText + ")";
    return engineText;
}

} // namespace tavik::db

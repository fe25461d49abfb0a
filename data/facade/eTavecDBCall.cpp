#include "facade/eTavecDBCall.h"

#include "core/MessageHook.h"
#include "core/Text.h"
#include "facade/FacadeFrame.h"

#include <sqlite3.h>

namespace tavik {

eTavecDBCall::eTavecDBCall() {
    try {
        connectDB_.ConnectDB();
        if (!connectDB_.ErrConnect())
            connectOK_ = true;
        else
            showLibraryMessage("数据库连接不成功");
    } catch (const std::exception& error) {
        connectOK_ = false;
        showLibraryMessage(std::string("对象初始化出错，\r错误类型： ") + error.what());
    }
}

eTavecDBCall::~eTavecDBCall() {
    sqlResultRs_.close();
    connectDB_.DBConnClose();
}

void eTavecDBCall::ExecuteSql(const std::string& SqlStr, const db::Params& params) {
    sqlResultRs_.close();
    if (!connectOK_)
        return;
    try {
        sqlResultRs_.open(connectDB_.DBConnect(), SqlStr, params);
    } catch (const std::exception&) {
        sqlResultRs_.close();
    }
}

Rows eTavecDBCall::write(std::string_view sql, const db::Params& params, std::string_view operation) {
    if (!connectOK_)
        return 0;
    db::Command command(connection(), sql, std::string(operation));
    if (!command.isSingleStatement())
        throw db::DbError(std::string(operation), db::LibraryError::BadQuery, "只能执行一条语句");
    return command.bind(params).execute();
}

namespace frame {

db::Params withStoredDates(const db::Params& params) {
    db::Params bound = params;
    for (auto& value : bound)
        if (auto* text = std::get_if<std::string>(&value); text && !isStoredDate(*text))
            if (auto date = parseDateTime(*text))
                *text = date->stored();
    return bound;
}

QueryGuard::QueryGuard(const db::Connection& connection, std::initializer_list<std::string_view> tables)
    : connection_(connection) {
    for (auto t : tables)
        tables_.push_back(toLowerAscii(t));
    sqlite3_set_authorizer(connection_.handle(), &QueryGuard::authorize, this);
}

QueryGuard::~QueryGuard() {
    sqlite3_set_authorizer(connection_.handle(), nullptr, nullptr);
}

int QueryGuard::authorize(void* self, int action, const char* a, const char* b, const char*, const char*) {
    auto* guard = static_cast<QueryGuard*>(self);
    auto deny = [&](std::string reason) {
        if (!guard->refused_) {
            guard->refused_ = true;
            guard->reason_ = std::move(reason);
        }
        return SQLITE_DENY;
    };
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ: {
        const std::string table = toLowerAscii(a ? a : "");
        const std::string column = b ? b : "";
        if (table.starts_with("sqlite_"))
            return deny("查询不能读取系统表");
        bool allowed = false;
        for (const auto& t : guard->tables_)
            allowed = allowed || t == table;
        if (!allowed)
            return deny("查询不能读取表 " + std::string(a ? a : ""));
        if (db::EditableRecordSet::isSecretColumn(table, column) ||
            (table == "employee" && equalsIgnoreCase(column, "Powers")))
            return deny("查询不能读取密码或权限");
        return SQLITE_OK;
    }
    default:
        return deny("只能执行查询语句");
    }
}

} // namespace frame

namespace {
[[noreturn]] void badValue(int number, std::string_view what, std::string_view text) {
    throw db::DbError("检查输入", number, std::string(what) + "不正确: \"" + std::string(text) + "\"");
}
} // namespace

db::Value dateValue(std::string_view text, std::string_view what) {
    if (trimBlanks(text).empty())
        return db::null();
    return requiredDate(text, what);
}

db::Value requiredDate(std::string_view text, std::string_view what) {
    auto date = parseDateTime(text);
    if (!date)
        badValue(db::LibraryError::BadDate, what, text);
    return date->stored();
}

db::Value numberValue(std::string_view text, std::string_view what) {
    if (trimBlanks(text).empty())
        return db::null();
    return requiredNumber(text, what);
}

db::Value requiredNumber(std::string_view text, std::string_view what) {
    auto number = parseNumber(text);
    if (!number)
        badValue(db::LibraryError::BadNumber, what, text);
    return *number;
}

db::Value integerValue(std::string_view text, std::string_view what) {
    auto number = parseInteger(text);
    if (!number)
        badValue(db::LibraryError::BadArgument, what, text);
    return static_cast<std::int64_t>(*number);
}

} // namespace tavik

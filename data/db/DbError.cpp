#include "db/DbError.h"

#include <sqlite3.h>

#include <string_view>

namespace tavik::db {

DbError::DbError(std::string operation, int number, std::string description, std::string details)
    : std::runtime_error(operation + ": " + description), operation_(std::move(operation)), number_(number),
      description_(std::move(description)), details_(std::move(details)) {}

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

// The failures of the file or the disk beneath it, by the engine's primary
// result code: what the operator (or the administrator) is to do.
struct PlainFailure {
    int code;
    std::string_view description;
};
constexpr PlainFailure PlainFailures[] = {
    {SQLITE_BUSY, "数据库正被其他工作站长时间占用，请稍后再试"},
    {SQLITE_FULL, "数据库所在的磁盘已满，请清理出磁盘空间后再试"},
    {SQLITE_READONLY, "数据库文件不能写入，请联系管理员检查数据库文件及其文件夹的权限"},
    {SQLITE_CORRUPT, "数据库文件已损坏，请停止录入并联系管理员用备份还原"},
    {SQLITE_NOTADB, "数据库文件已损坏或不是数据库，请联系管理员用备份还原"},
    {SQLITE_CANTOPEN, "无法打开数据库文件，请联系管理员检查该文件是否存在及其权限"},
    {SQLITE_IOERR, "读写数据库文件出错，请联系管理员检查磁盘"},
};

// A search text longer than the engine takes as a LIKE pattern (50,000
// bytes) fails with a general error and this text.
constexpr std::string_view PatternTooLong = "LIKE or GLOB pattern too complex";

} // namespace

std::string describeFileFault(FileFault fault, const std::string& file) {
    switch (fault) {
    case FileFault::Missing:
        return "找不到数据库文件 " + file + "，请联系管理员检查数据库文件的位置";
    case FileFault::Folder:
        return file + " 是文件夹，不是数据库文件，请联系管理员检查数据库文件的位置";
    case FileFault::NoPermission:
        return "没有读取数据库文件 " + file + " 的权限，请联系管理员检查该文件及其文件夹的权限";
    case FileFault::CannotOpen:
        return "无法打开数据库文件 " + file + "，请联系管理员检查该文件是否存在及其权限";
    case FileFault::ReadError:
        return "读取数据库文件 " + file + " 出错，磁盘或文件不能读取，请联系管理员检查磁盘后再试";
    case FileFault::Empty:
        return "数据库文件 " + file + " 是空文件，请联系管理员换回正确的数据库文件";
    case FileFault::NotADatabase:
        return "文件 " + file + " 不是数据库，请联系管理员换回正确的数据库文件";
    case FileFault::Damaged:
        return "数据库文件 " + file + " 已损坏，请联系管理员用备份还原";
    case FileFault::NotClubDatabase:
        return "数据库文件 " + file + " 不是本系统的数据库，请联系管理员换回正确的数据库文件";
    case FileFault::Replaced:
        return "数据库文件 " + file + " 已被换成另一个数据库，请联系管理员确认该文件后重新启动本程序";
    case FileFault::InDoubt:
        return "数据库文件 " + file +
               " 正被复制或替换，本次操作没有进行，请稍后再试；如果一直如此，请联系管理员检查该文件";
    }
    return file;
}

std::string describeError(int code, const std::string& engineText) {
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        for (const auto& key : UniqueKeys)
            if (engineText.ends_with(key.engineName))
                return std::string(key.description);
        return "编号重复"; // the engine's text names the key
    }
    // The file renamed or replaced under the connection: no permission is
    // wrong, and the desk opens the file at the path afresh next time.
    if (code == SQLITE_READONLY_DBMOVED)
        return "数据库文件已被移动或替换，本次操作没有保存，请再试一次；如果仍不成功，请联系管理员检查数据库"
               "文件";
    for (const auto& failure : PlainFailures)
        if ((code & 0xFF) == failure.code)
            return std::string(failure.description);
    if (code == SQLITE_ERROR && engineText == PatternTooLong)
        return "查找内容太长，请缩短后再试";
    return engineText;
}

DbError engineError(std::string operation, int code, const std::string& engineText) {
    std::string description = describeError(code, engineText);
    std::string details = description == engineText ? std::string() : engineText;
    return DbError(std::move(operation), code, std::move(description), std::move(details));
}

} // namespace tavik::db

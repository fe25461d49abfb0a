#include "db/DbError.h"

#include "core/Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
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

// What each of the engine's result codes means, said in the operator's
// language: the extended codes that say more than their primary one first.
struct CodeMeaning {
    int code;
    std::string_view meaning;
};
constexpr CodeMeaning ExtendedMeanings[] = {
    {SQLITE_READONLY_DBMOVED, "数据库文件已被移动或替换"},
    {SQLITE_IOERR_SHORT_READ, "读取数据库文件时文件比应有的短"},
    {SQLITE_IOERR_NOMEM, "读写数据库文件时内存不足"},
    {SQLITE_CONSTRAINT_UNIQUE, "唯一约束冲突"},
    {SQLITE_CONSTRAINT_PRIMARYKEY, "编号重复"},
    {SQLITE_CONSTRAINT_NOTNULL, "必填的列为空"},
    {SQLITE_CONSTRAINT_CHECK, "不符合列的检查条件"},
    {SQLITE_CONSTRAINT_FOREIGNKEY, "外键约束冲突"},
};
constexpr CodeMeaning PrimaryMeanings[] = {
    {SQLITE_ERROR, "数据库语句出错"},
    {SQLITE_INTERNAL, "数据库引擎内部出错"},
    {SQLITE_PERM, "没有访问数据库文件的权限"},
    {SQLITE_ABORT, "操作被中止"},
    {SQLITE_BUSY, "数据库被其他工作站占用"},
    {SQLITE_LOCKED, "数据库中的表正被占用"},
    {SQLITE_NOMEM, "内存不足"},
    {SQLITE_READONLY, "数据库文件不能写入"},
    {SQLITE_INTERRUPT, "操作被中断"},
    {SQLITE_IOERR, "读写数据库文件出错"},
    {SQLITE_CORRUPT, "数据库文件已损坏"},
    {SQLITE_NOTFOUND, "找不到所要的内容"},
    {SQLITE_FULL, "数据库或其所在的磁盘已满"},
    {SQLITE_CANTOPEN, "无法打开数据库文件"},
    {SQLITE_PROTOCOL, "数据库文件的锁出错"},
    {SQLITE_EMPTY, "数据库为空"},
    {SQLITE_SCHEMA, "数据库的结构已改变"},
    {SQLITE_TOOBIG, "数据太长"},
    {SQLITE_CONSTRAINT, "违反数据约束"},
    {SQLITE_MISMATCH, "数据类型不符"},
    {SQLITE_MISUSE, "数据库接口使用不当"},
    {SQLITE_NOLFS, "文件太大，系统不支持"},
    {SQLITE_AUTH, "语句未获准许"},
    {SQLITE_FORMAT, "数据库格式出错"},
    {SQLITE_RANGE, "参数序号超出范围"},
    {SQLITE_NOTADB, "文件不是数据库"},
    {SQLITE_NOTICE, "数据库引擎的提示"},
    {SQLITE_WARNING, "数据库引擎的警告"},
};

std::string_view meaningOf(int code) {
    for (const auto& meaning : ExtendedMeanings)
        if (meaning.code == code)
            return meaning.meaning;
    for (const auto& meaning : PrimaryMeanings)
        if (meaning.code == (code & 0xFF))
            return meaning.meaning;
    return "数据库引擎出错";
}

// The engine's texts that name what failed: their names kept, the words
// around them said in the operator's language. `before` and `after` enclose
// the names ("table " and " has no column named " enclose a table's).
struct NamingText {
    std::string_view before, middle, after;
    std::string_view first, second; // what precedes each name in the rendering
    std::string_view end;
};
constexpr NamingText NamingTexts[] = {
    {"no such table: ", "", "", "没有表 ", "", ""},
    {"no such column: ", "", "", "没有列 ", "", ""},
    {"table ", " has no column named ", "", "表 ", " 没有列 ", ""},
    {"near \"", "\": syntax error", "", "语句在“", "", "”附近有语法错误"},
    {"UNIQUE constraint failed: ", "", "", "唯一约束冲突：", "", ""},
    {"NOT NULL constraint failed: ", "", "", "必填的列为空：", "", ""},
    {"CHECK constraint failed: ", "", "", "不符合列的检查条件：", "", ""},
};

// The engine's text said with its names, when it is one of NamingTexts.
std::optional<std::string> namingText(std::string_view text) {
    for (const auto& naming : NamingTexts) {
        if (!text.starts_with(naming.before))
            continue;
        std::string_view rest = text.substr(naming.before.size());
        if (naming.middle.empty())
            return std::string(naming.first) + std::string(rest) + std::string(naming.end);
        const auto middle = rest.find(naming.middle);
        if (middle == std::string_view::npos)
            continue;
        std::string said = std::string(naming.first) + std::string(rest.substr(0, middle));
        if (!naming.second.empty())
            said += std::string(naming.second) + std::string(rest.substr(middle + naming.middle.size()));
        return said + std::string(naming.end);
    }
    if (text == PatternTooLong)
        return "查找内容太长";
    if (text == "incomplete input")
        return "语句不完整";
    return std::nullopt;
}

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

std::string copyNotWhole(const std::string& finding) {
    return "文件正在复制或替换，尚未完整：" + finding;
}

namespace {
// What the engine said, in the operator's language, without the engine's
// code: the names its text gives, else what the code means.
std::string namedOrMeant(int code, const std::string& engineText) {
    const auto named = code == SQLITE_CONSTRAINT_TRIGGER ? engineText : namingText(engineText);
    return named ? *named : std::string(meaningOf(code));
}

// describeError, with `otherwise` for the failures it has no sentence for.
std::string describeOr(int code, const std::string& engineText,
                       std::string (*otherwise)(int, const std::string&)) {
    // A trigger of the schema refused the change, in the operator's words.
    if (code == SQLITE_CONSTRAINT_TRIGGER)
        return engineText;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        for (const auto& key : UniqueKeys)
            if (engineText.size() >= key.engineName.size() &&
                equalsIgnoreCase(
                    std::string_view(engineText).substr(engineText.size() - key.engineName.size()),
                    key.engineName))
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
    return otherwise(code, engineText);
}
} // namespace

std::string describeError(int code, const std::string& engineText) {
    return describeOr(code, engineText, &engineMessage);
}

std::string describeServerError(int code, const std::string& engineText) {
    return describeOr(code, engineText, &namedOrMeant);
}

std::string engineMessage(int code, const std::string& engineText) {
    return namedOrMeant(code, engineText) + "（SQLite " + std::to_string(code) + "）";
}

std::string serverMessage(const std::string& engineText, std::string_view state) {
    const auto named = namingText(engineText);
    return (named ? *named : engineText) + "（PostgreSQL " + std::string(state) + "）";
}

DbError engineError(std::string operation, int code, const std::string& engineText) {
    std::string description = describeError(code, engineText);
    std::string details = engineMessage(code, engineText);
    if (details == description || description == engineText)
        details.clear();
    return DbError(std::move(operation), code, std::move(description), std::move(details));
}

std::string systemErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOENT:
        return "文件或文件夹不存在";
    case EEXIST:
        return "文件已存在";
    case ENOTDIR:
        return "路径中有一项不是文件夹";
    case EISDIR:
        return "是文件夹";
    case EROFS:
        return "文件系统是只读的";
    case ENOSPC:
    case EDQUOT:
        return "磁盘已满";
    case EIO:
        return "磁盘读写出错";
    case ELOOP:
        return "路径中的链接互相指向，形成循环";
    case ENAMETOOLONG:
        return "路径太长";
    default:
        return "系统错误 " + std::to_string(error);
    }
}

namespace {

// The names a check's findings give: the numbers after "page " ("Page 7 is
// never used", "Tree 4 page 9 cell 0", "invalid page number 12") or the
// names after "index " ("row 5 missing from index city_name"), each once.
std::vector<std::string> namedIn(const std::vector<std::string>& findings, std::string_view before,
                                 bool numbers) {
    std::vector<std::string> names;
    for (const auto& finding : findings) {
        std::string lower = finding;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (auto at = lower.find(before); at != std::string::npos; at = lower.find(before, at + 1)) {
            auto begin = at + before.size();
            if (numbers && lower.compare(begin, 7, "number ") == 0)
                begin += 7;
            auto end = begin;
            while (end < finding.size() &&
                   (numbers ? std::isdigit(static_cast<unsigned char>(finding[end])) != 0
                            : finding[end] != ' ' && finding[end] != ','))
                ++end;
            std::string name = finding.substr(begin, end - begin);
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    }
    return names;
}

// The first few of `names` joined, "等" after them when there are more.
std::string listed(const std::vector<std::string>& names) {
    constexpr std::size_t Named = 10;
    std::string said;
    for (std::size_t i = 0; i < std::min(names.size(), Named); ++i)
        said += (i ? "、" : "") + names[i];
    return said + (names.size() > Named ? " 等" : "");
}

} // namespace

std::string describeCheckFindings(const std::vector<std::string>& findings) {
    // SQLite hands findings as rows, one of which may hold several lines,
    // the first naming the database checked ("*** in database main ***\n
    // Main freelist: …"); each other line is a finding.
    std::vector<std::string> found;
    bool anyReported = false;
    for (const auto& row : findings) {
        if (row == "ok")
            continue;
        anyReported = true;
        for (std::size_t begin = 0; begin <= row.size();) {
            const std::size_t end = std::min(row.find('\n', begin), row.size());
            const std::string line = row.substr(begin, end - begin);
            if (!line.empty() && !line.starts_with("*** "))
                found.push_back(line);
            begin = end + 1;
        }
    }
    if (found.empty())
        return anyReported ? "检查发现问题" : "检查未发现问题";
    std::string said = "检查发现 " + std::to_string(found.size()) + " 处问题";
    if (const auto pages = namedIn(found, "page ", true); !pages.empty())
        said += "，涉及第 " + listed(pages) + " 页";
    if (const auto indexes = namedIn(found, "index ", false); !indexes.empty())
        said += "，涉及索引 " + listed(indexes);
    return said;
}

} // namespace tavik::db

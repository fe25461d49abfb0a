#include "db/CallerQuery.h"

#include "core/NumberText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/file/FileConnection.h"
#include "db/file/FileStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

namespace tavik::db {

namespace {

std::atomic<std::int64_t> timeLimitMs{CallerQuery::DefaultLimits.time.count()};
std::atomic<std::int64_t> rowLimit{CallerQuery::DefaultLimits.rows};

// What window queries use: aggregates, the number, text and date functions of
// their conditions and groupings, and the library's own DATEPART and
// is_number, exact_sum, unrounded_sum and unread_lines. Nothing that reaches the engine's internals
// (fts3_tokenizer, load_extension) or makes large values (randomblob, zeroblob).
constexpr std::array<std::string_view, 37> AllowedFunctions = {
    "abs",           "avg",    "coalesce",     "count",  "date",  "datepart", "datetime",
    "exact_sum",     "glob",   "group_concat", "ifnull", "iif",   "instr",    "is_number",
    "julianday",     "length", "like",         "likely", "lower", "ltrim",    "max",
    "min",           "nullif", "replace",      "round",  "rtrim", "strftime", "substr",
    "substring",     "sum",    "time",         "total",  "trim",  "typeof",   "unread_lines",
    "unrounded_sum", "upper"};

// Time checks are made every this many engine steps.
constexpr int StepsBetweenChecks = 10'000;

} // namespace

bool isSecretColumn(std::string_view table, std::string_view column) {
    return (equalsIgnoreCase(table, "employee") && equalsIgnoreCase(column, "Password")) ||
           (equalsIgnoreCase(table, "jf") && equalsIgnoreCase(column, "MM"));
}

CallerQuery::Limits CallerQuery::limits() {
    return {std::chrono::milliseconds(timeLimitMs.load()), rowLimit.load()};
}

void CallerQuery::setLimits(Limits limits) {
    timeLimitMs.store(limits.time.count());
    rowLimit.store(limits.rows);
}

CallerQuery::CallerQuery(const Connection& connection, std::vector<std::string> tables, std::string operation)
    : connection_(connection), operation_(std::move(operation)), limits_(limits()),
      started_(std::chrono::steady_clock::now()) {
    if (connection.engine() != Engine::File)
        throw DbError(operation_, LibraryError::BadQuery, "服务器上的数据库暂不能执行窗口组成的查询");
    for (auto& t : tables)
        tables_.push_back(toLowerAscii(t));
    // The database's own tables, to tell them from the named result of a
    // WITH clause, which the engine also asks about and may be read.
    {
        auto names = Command::cached(
            connection_, "SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'view')", operation_);
        for (auto rs = names.open(); !rs.eof(); rs.moveNext())
            databaseTables_.push_back(rs.rawText(0));
    }
    connection_.callerQueryOpened();
    sqlite3* db = asFile(connection_).handle();
    lengthBefore_ = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, ValueLength);
    sqlite3_set_authorizer(db, &CallerQuery::authorize, this);
    sqlite3_progress_handler(db, StepsBetweenChecks, &CallerQuery::progress, this);
}

CallerQuery::~CallerQuery() {
    sqlite3* db = asFile(connection_).handle();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, lengthBefore_);
    connection_.callerQueryClosed();
}

Command CallerQuery::prepare(std::string_view sql, const Params& params) {
    std::optional<Command> command;
    try {
        command.emplace(connection_, sql, operation_);
    } catch (const DbError&) {
        if (!refusal_.empty())
            throw DbError(operation_, LibraryError::BadQuery, refusal_);
        throw;
    }
    if (!refusal_.empty())
        throw DbError(operation_, LibraryError::BadQuery, refusal_);
    if (!command->isSingleStatement() || !command->isReadOnly() || command->statement().columnCount() == 0)
        throw DbError(operation_, LibraryError::BadQuery, "只能执行一条查询语句");
    try {
        command->bind(params);
    } catch (const DbError& error) {
        rethrow(error);
    }
    return std::move(*command);
}

void CallerQuery::countRow() {
    if (++rows_ > limits_.rows)
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询结果超过 " + std::to_string(limits_.rows) + " 行，已停止。请缩小查询范围。");
}

void CallerQuery::rethrow(const DbError& error) const {
    if (timedOut_)
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询运行超过 " + formatNumber(static_cast<double>(limits_.time.count()) / 1000.0) +
                          " 秒，已停止。请缩小查询范围。");
    if (error.number() == SQLITE_TOOBIG)
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询产生的值超过 " + std::to_string(ValueLength) + " 字节，已停止。请缩小查询范围。");
    throw error;
}

int CallerQuery::refuse(std::string reason) {
    if (refusal_.empty())
        refusal_ = std::move(reason);
    return SQLITE_DENY;
}

int CallerQuery::authorize(void* self, int action, const char* a, const char* b, const char* database,
                           const char*) {
    auto* query = static_cast<CallerQuery*>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        const std::string name = toLowerAscii(b ? b : "");
        if (std::find(AllowedFunctions.begin(), AllowedFunctions.end(), name) != AllowedFunctions.end())
            return SQLITE_OK;
        return query->refuse("查询不能使用函数 " + std::string(b ? b : ""));
    }
    case SQLITE_READ: {
        const std::string table = toLowerAscii(a ? a : "");
        if (table.starts_with("sqlite_"))
            return query->refuse("查询不能读取系统表");
        const auto among = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), table) != names.end();
        };
        // Counting the rows of a WITH clause's result reads no column of it.
        const bool resultOfWith = (!b || !*b) && !among(query->databaseTables_);
        if ((database && !equalsIgnoreCase(database, "main")) || (!among(query->tables_) && !resultOfWith))
            return query->refuse("查询不能读取表 " + std::string(a ? a : ""));
        if (isSecretColumn(table, b ? b : ""))
            return SQLITE_IGNORE; // reads as NULL
        return SQLITE_OK;
    }
    default:
        return query->refuse("只能执行查询语句");
    }
}

int CallerQuery::progress(void* self) {
    auto* query = static_cast<CallerQuery*>(self);
    if (std::chrono::steady_clock::now() - query->started_ > query->limits_.time)
        query->timedOut_ = true;
    return query->timedOut_ ? 1 : 0;
}

} // namespace tavik::db

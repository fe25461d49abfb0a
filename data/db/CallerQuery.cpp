/*
 * Runs a caller's statement under the rules object chosen for the connection's engine. prepare()
 * passes the text through those rules, prepares it, asks the rules for a refusal, and only then
 * binds the parameters. Reading rows relies on countRow() for the cap and on rethrow() for turning
 * engine stops into messages for the caller. The limits are process-wide, but a query copies them
 * when it is constructed, so a later change leaves it alone.
 */
#include "db/CallerQuery.h"

#include "core/NumberText.h"
#include "core/Text.h"
#include "db/DbError.h"
#include "db/file/FileCallerRules.h"
#include "db/server/ServerCallerRules.h"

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

std::unique_ptr<CallerRules> rulesOf(const Connection& connection, std::vector<std::string> tables,
                                     const std::string& operation, CallerQuery::Limits limits) {
    if (connection.engine() == Engine::File)
        return std::make_unique<FileCallerRules>(connection, std::move(tables), operation, limits.time);
    return std::make_unique<ServerCallerRules>(connection, std::move(tables), operation, limits.time);
}

} // namespace

// Folding makes "DatePart" match "datepart", so entries in the list must be lower case to be found
// at all.
bool isAllowedFunction(std::string_view name) {
    const std::string folded = toLowerAscii(name);
    return std::find(AllowedFunctions.begin(), AllowedFunctions.end(), folded) != AllowedFunctions.end();
}

// Both names must match, ignoring ASCII case: Password in any table but employee is not secret.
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
    : connection_(connection), operation_(std::move(operation)), limits_(limits()) {
    for (auto& t : tables)
        t = toLowerAscii(t);
    rules_ = rulesOf(connection_, std::move(tables), operation_, limits_);
    // Comes last because a constructor that throws gets no destructor call: had the rules failed
    // after this, callerQueryClosed() would never follow.
    connection_.callerQueryOpened();
}

CallerQuery::~CallerQuery() {
    // Ended by hand, since a member is otherwise destroyed after this body, when the connection
    // already counts the query as closed.
    rules_.reset();
    connection_.callerQueryClosed();
}

Command CallerQuery::prepare(std::string_view sql, const Params& params) {
    const std::string text = rules_->text(sql);
    std::optional<Command> command;
    try {
        command.emplace(connection_, text, operation_);
    } catch (const DbError& error) {
        // The rules' own reason, when there is one, takes precedence over the engine's error.
        if (const auto refusal = rules_->refusal(nullptr); !refusal.empty())
            throw DbError(operation_, LibraryError::BadQuery, refusal);
        rethrow(error);
    }
    if (const auto refusal = rules_->refusal(&*command); !refusal.empty())
        throw DbError(operation_, LibraryError::BadQuery, refusal);
    // The column count also refuses a read-only statement that returns no result set.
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
    // Counts before comparing: with a cap of 200,000, row 200,000 passes and the next one throws.
    if (++rows_ > limits_.rows)
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询结果超过 " + std::to_string(limits_.rows) + " 行，已停止。请缩小查询范围。");
}

void CallerQuery::rethrow(const DbError& error) const {
    // Time is checked first, then value size; any other error goes on unchanged. Dividing by
    // 1000.0 keeps fractions, so 1500 ms becomes 1.5 seconds.
    if (rules_->timedOut(error))
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询运行超过 " + formatNumber(static_cast<double>(limits_.time.count()) / 1000.0) +
                          " 秒，已停止。请缩小查询范围。");
    if (error.number() == SQLITE_TOOBIG)
        throw DbError(operation_, LibraryError::QueryTooLarge,
                      "查询产生的值超过 " + std::to_string(ValueLength) + " 字节，已停止。请缩小查询范围。");
    throw error;
}

} // namespace tavik::db

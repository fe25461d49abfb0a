/*
 * Confines a caller's SQL on an open SQLite connection by hooking the engine's own callbacks for
 * as long as the object lives. Preparing a statement runs authorize, which passes, blanks or
 * refuses each access and records the reason through refuse. Stepping it runs progress, which
 * watches the clock. Both callbacks reach the object through the raw pointer registered with them.
 */
#include "db/file/FileCallerRules.h"

#include "core/Text.h"
#include "db/RecordSet.h"
#include "db/file/FileConnection.h"

#include <sqlite3.h>

#include <algorithm>

namespace tavik::db {

namespace {
// Time checks are made every this many engine steps.
constexpr int StepsBetweenChecks = 10'000;
} // namespace

FileCallerRules::FileCallerRules(const Connection& connection, std::vector<std::string> tables,
                                 std::string operation, std::chrono::milliseconds time)
    : connection_(connection), tables_(std::move(tables)), time_(time),
      started_(std::chrono::steady_clock::now()) {
    // The database's own tables, to tell them from the named result of a
    // WITH clause, which the engine also asks about and may be read.
    {
        // Must run before the authorizer is installed, which would refuse this read of a sqlite_
        // table.
        auto names = Command::cached(
            connection_, "SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'view')", operation);
        for (auto rs = names.open(); !rs.eof(); rs.moveNext())
            databaseTables_.push_back(rs.rawText(0));
    }
    sqlite3* db = asFile(connection_).handle();
    // sqlite3_limit returns the previous limit, kept so the destructor can put it back.
    lengthBefore_ = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, CallerQuery::ValueLength);
    sqlite3_set_authorizer(db, &FileCallerRules::authorize, this);
    sqlite3_progress_handler(db, StepsBetweenChecks, &FileCallerRules::progress, this);
}

FileCallerRules::~FileCallerRules() {
    sqlite3* db = asFile(connection_).handle();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, lengthBefore_);
}

int FileCallerRules::refuse(std::string reason) {
    // The first reason is kept; later refusals leave it unchanged.
    if (refusal_.empty())
        refusal_ = std::move(reason);
    return SQLITE_DENY;
}

int FileCallerRules::authorize(void* self, int action, const char* a, const char* b, const char* database,
                               const char*) {
    auto* rules = static_cast<FileCallerRules*>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (isAllowedFunction(b ? b : ""))
            return SQLITE_OK;
        return rules->refuse("查询不能使用函数 " + std::string(b ? b : ""));
    case SQLITE_READ: {
        // Lowered to match databaseTables_; the names in tables_ are compared as given, so they
        // must already be lower case.
        const std::string table = toLowerAscii(a ? a : "");
        if (table.starts_with("sqlite_"))
            return rules->refuse("查询不能读取系统表");
        const auto among = [&](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), table) != names.end();
        };
        // Counting the rows of a WITH clause's result reads no column of it.
        const bool resultOfWith = (!b || !*b) && !among(rules->databaseTables_);
        // For count(*) over a WITH result t, b is empty and t is not in databaseTables_, so it
        // passes; an unlisted real table is refused.
        if ((database && !equalsIgnoreCase(database, "main")) || (!among(rules->tables_) && !resultOfWith))
            return rules->refuse("查询不能读取表 " + std::string(a ? a : ""));
        if (isSecretColumn(table, b ? b : ""))
            return SQLITE_IGNORE; // reads as NULL
        return SQLITE_OK;
    }
    default:
        return rules->refuse("只能执行查询语句");
    }
}

int FileCallerRules::progress(void* self) {
    auto* rules = static_cast<FileCallerRules*>(self);
    // The time runs from construction, so preparing counts too.
    if (std::chrono::steady_clock::now() - rules->started_ > rules->time_)
        rules->timedOut_ = true;
    // Nonzero interrupts the statement, and the flag is never reset.
    return rules->timedOut_ ? 1 : 0;
}

} // namespace tavik::db

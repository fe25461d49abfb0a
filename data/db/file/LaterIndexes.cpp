#include "db/file/LaterIndexes.h"

#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace tavik::db {

namespace {

// The tables added later, made before the indexes: the failed logins of the
// login's throttle, the file's identity.
constexpr std::string_view LaterTableNames[] = {"login_failure", "file_identity"};

// Older indexes that a later one holds as its first columns, each with the
// one that replaces it: dropped once that one exists. Kept, a bounded
// analysis that counts the older index at fewer rows than the later one
// would have the planner read the list through it, a row lookup for each
// document, instead of reading the later index alone in the list's order.
constexpr std::pair<std::string_view, std::string_view> ReplacedIndexes[] = {
    {"rkd_date", "rkd_list"}, {"ckd_date", "ckd_list"}, {"zkd_date", "zkd_list"}, {"kctz_date", "kctz_list"}};

// The schema's indexes the file lacks, in the schema's order, each statement
// with IF NOT EXISTS (another desk opening the file may make one first): an
// older file lacks those added since it was made (the keys that name one
// row, the open charge lines, the stock document lists, the numbers units
// look up as they take one ...), a server's backup all of them. A file whose
// rows already break a key keeps working without that index (the units of
// work still check the key); the index is tried again at the next opening.
std::vector<std::string> missingIndexes(const FileConnection& connection) {
    std::set<std::string, std::less<>> held;
    Command names(connection, "SELECT name FROM sqlite_master WHERE type = 'index'", "添加索引");
    for (auto rs = names.open(); !rs.eof(); rs.moveNext())
        held.insert(rs.rawText(0));
    std::vector<std::string> missing;
    for (const auto& table : shippedSchemaTables())
        for (const std::string_view sql : table.indexes)
            for (const std::string_view kind :
                 {std::string_view("CREATE INDEX "), std::string_view("CREATE UNIQUE INDEX ")})
                if (sql.starts_with(kind)) {
                    const std::string_view rest = sql.substr(kind.size());
                    if (!held.contains(rest.substr(0, rest.find(' '))))
                        missing.push_back(std::string(kind) + "IF NOT EXISTS " + std::string(rest));
                }
    return missing;
}

bool present(const FileConnection& connection, std::string_view index) {
    Command find(connection, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?)",
                 "添加索引");
    find.bind({std::string(index)});
    return find.open().integer(0) != 0;
}

} // namespace

const std::vector<std::string>& laterTables() {
    static const std::vector<std::string> statements = [] {
        constexpr std::string_view Create = "CREATE TABLE ";
        std::vector<std::string> found;
        for (const auto& table : shippedSchemaTables())
            if (isLaterTable(table.name) && table.sql.starts_with(Create))
                found.push_back(std::string(Create) + "IF NOT EXISTS " +
                                std::string(table.sql.substr(Create.size())));
        return found;
    }();
    return statements;
}

bool isLaterTable(std::string_view table) {
    for (const auto name : LaterTableNames)
        if (name == table)
            return true;
    return false;
}

void addLaterTable(const Connection& connection, std::string_view table, const std::string& operation) {
    if (connection.engine() != Engine::File)
        return;
    for (const auto& sql : laterTables())
        if (sql.starts_with("CREATE TABLE IF NOT EXISTS " + std::string(table) + " ")) {
            Command::cached(connection, sql, operation).execute();
            return;
        }
    throw std::logic_error("no later table " + std::string(table));
}

void addLaterIndexes(FileConnection& connection, std::chrono::milliseconds wait) noexcept {
    // A server's backup holds none of the indexes: built here, once, sorting
    // on helper threads. Each is a transaction of its own, so another desk's
    // unit waits for one index at most.
    connection.runWithin("PRAGMA threads = 4", wait);
    for (const auto& sql : laterTables())
        connection.runWithin(sql, wait);
    try {
        for (const auto& sql : missingIndexes(connection))
            connection.runWithin(sql, wait);
        for (const auto& [older, later] : ReplacedIndexes)
            if (present(connection, older) && present(connection, later))
                connection.runWithin("DROP INDEX IF EXISTS " + std::string(older), wait);
    } catch (const std::exception&) {
        // not readable now: the next opening tries again
    }
    connection.runWithin("PRAGMA threads = 0", wait);
}

} // namespace tavik::db

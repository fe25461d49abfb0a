#include "db/file/StructureCheck.h"

#include "db/Command.h"
#include "db/DbError.h"
#include "db/file/SqlFunctions.h"

#include <sqlite3.h>

#include <functional>
#include <thread>
#include <variant>

namespace tavik::db {

namespace {

// Runs one statement, handing each row to `row`: its result code
// (SQLITE_DONE once every row was read).
int eachRow(sqlite3* db, const std::string& sql, const std::function<void(sqlite3_stmt*)>& row,
            const std::string& bound = {}) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc == SQLITE_OK && !bound.empty())
        sqlite3_bind_text(statement, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
    sqlite3_finalize(statement);
    return rc;
}

std::string textOf(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

int countOf(sqlite3* db, const std::string& sql, std::int64_t& count) {
    return eachRow(db, sql, [&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); });
}

// The first table whose rows and one of its indexes' entries differ in
// number (every index but a partial one holds an entry for each row), in
// the operator's language; or the result code of a statement that failed.
// Counting reads each tree's pages once, without their rows.
std::variant<std::optional<std::string>, int> indexesDisagree(sqlite3* db) {
    std::vector<std::string> tables;
    int rc = eachRow(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        [&](sqlite3_stmt* row) { tables.push_back(textOf(row, 0)); });
    if (rc != SQLITE_DONE)
        return rc;
    for (const auto& table : tables) {
        // Each tree's entries added up one by one: SQLite answers count(*)
        // from whichever index is smallest, whatever the statement names.
        std::int64_t rows = 0;
        if ((rc = countOf(db, "SELECT sum(1) FROM " + quoteIdentifier(table) + " NOT INDEXED", rows)) !=
            SQLITE_DONE)
            return rc;
        std::vector<std::string> indexes;
        rc = eachRow(
            db, "SELECT name FROM pragma_index_list(?) WHERE partial = 0",
            [&](sqlite3_stmt* row) { indexes.push_back(textOf(row, 0)); }, table);
        if (rc != SQLITE_DONE)
            return rc;
        for (const auto& index : indexes) {
            std::int64_t entries = 0;
            rc = countOf(
                db, "SELECT sum(1) FROM " + quoteIdentifier(table) + " INDEXED BY " + quoteIdentifier(index),
                entries);
            if (rc != SQLITE_DONE)
                return rc;
            if (entries != rows)
                return std::optional<std::string>("表 " + table + " 有 " + std::to_string(rows) +
                                                  " 行，其索引 " + index + " 却有 " +
                                                  std::to_string(entries) + " 项");
        }
    }
    return std::optional<std::string>();
}

// The tables holding an ID above the highest their file handed out
// (sqlite_sequence), each with its highest ID: one seek a table.
std::vector<std::pair<std::string, std::int64_t>> lowIdMarksOf(sqlite3* db) {
    std::vector<std::pair<std::string, std::int64_t>> handedOut, low;
    if (eachRow(db, "SELECT name, seq FROM sqlite_sequence", [&](sqlite3_stmt* row) {
            handedOut.emplace_back(textOf(row, 0), sqlite3_column_int64(row, 1));
        }) != SQLITE_DONE)
        return low; // a file of no AUTOINCREMENT keys
    for (const auto& [table, highest] : handedOut) {
        std::int64_t largest = 0;
        if (countOf(db, "SELECT rowid FROM " + quoteIdentifier(table) + " ORDER BY rowid DESC LIMIT 1",
                    largest) != SQLITE_DONE)
            continue; // a table the file no longer holds
        if (largest > highest)
            low.emplace_back(table, largest);
    }
    return low;
}

struct Compared {
    std::variant<std::optional<std::string>, int> indexes = SQLITE_BUSY;
    std::vector<std::pair<std::string, std::int64_t>> lowIdMarks;
};

Compared compare(sqlite3* db) {
    Compared found{indexesDisagree(db), {}};
    if (std::holds_alternative<std::optional<std::string>>(found.indexes))
        found.lowIdMarks = lowIdMarksOf(db);
    return found;
}

// compare() on a connection of its own to `path`, reading in the same
// moment as a read transaction another connection holds (no commit can come
// between the two while it does): SQLITE_BUSY when its first read meets a
// desk's commit waiting for that transaction, rather than waiting.
Compared compareBeside(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return {SQLITE_CANTOPEN, {}};
    }
    registerSqlFunctions(db);
    sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    Compared found =
        sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK
            ? compare(db)
            : Compared{sqlite3_extended_errcode(db), {}};
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    return found;
}

} // namespace

StructureFindings checkStructure(const FileConnection& connection) {
    sqlite3* db = connection.handle();
    // Every page passes once: kept in the connection's page cache, they
    // would fill its 64 MB for nothing and push out the pages worth keeping.
    sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
    // One read transaction: the trees are compared as of one moment, and
    // other desks' commits wait until the check is done.
    const bool ownTransaction = !connection.inTransaction();
    if (ownTransaction)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The tables are counted against their indexes beside SQLite's quick
    // check, by a second connection, once this one holds its read lock: the
    // check takes the longer of the two rather than both.
    int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    Compared compared;
    std::thread counting;
    if (rc == SQLITE_OK)
        counting = std::thread([&compared, &connection] { compared = compareBeside(connection.path()); });
    // The first finding is enough: the check then stops.
    std::vector<std::string> findings;
    if (rc == SQLITE_OK)
        rc = eachRow(db, "PRAGMA quick_check(1)",
                     [&](sqlite3_stmt* row) { findings.push_back(textOf(row, 0)); });
    else
        rc = sqlite3_extended_errcode(db);
    if (counting.joinable())
        counting.join();
    int code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    StructureFindings found;
    if (rc == SQLITE_DONE && findings != std::vector<std::string>{"ok"}) {
        found.fault = "各页的内容互不相符，" + describeCheckFindings(findings);
    } else if (rc == SQLITE_DONE) {
        if (std::holds_alternative<int>(compared.indexes)) // not read beside: read here
            compared = compare(db);
        if (const auto* finding = std::get_if<std::optional<std::string>>(&compared.indexes)) {
            found.fault = *finding;
            found.lowIdMarks = std::move(compared.lowIdMarks);
        } else {
            rc = code = std::get<int>(compared.indexes);
        }
    }
    const std::string engineText = sqlite3_errstr(code);
    if (ownTransaction)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const std::string cache = "PRAGMA cache_size = -" + std::to_string(FileConnection::PageCacheKiB);
    sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE && (code & 0xFF) == SQLITE_BUSY)
        throw engineError("打开数据库", code, engineText);
    if (rc != SQLITE_DONE) // a page it could not even read as one
        found.fault = "各页的内容互不相符，检查未能读完（SQLite " + std::to_string(code) + "）";
    return found;
}

} // namespace tavik::db

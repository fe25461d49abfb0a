/*
 * Finds the tables that have an index and rows but no line in sqlite_stat1, and runs ANALYZE on
 * them in a single transaction. The search only reads, so a file that lacks nothing takes no write
 * lock. A failure ends the attempt quietly, and a transaction it left open is rolled back.
 */
#include "db/file/Statistics.h"

#include "db/Command.h"
#include "db/RecordSet.h"

#include <string>
#include <vector>

namespace tavik::db {

namespace {

// The tables with indexes, and among them those sqlite_stat1 says nothing
// about (all of them while the file has no sqlite_stat1).
std::vector<std::string> indexedTables(const FileConnection& connection, bool lackingStatistics) {
    std::vector<std::string> tables;
    std::string sql = "SELECT DISTINCT tbl_name FROM sqlite_master WHERE type = 'index' "
                      "AND tbl_name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (lackingStatistics)
        sql += " AND tbl_name NOT IN (SELECT tbl FROM sqlite_stat1)";
    Command list(connection, sql + " ORDER BY tbl_name", "统计信息");
    for (auto rs = list.open(); !rs.eof(); rs.moveNext())
        tables.push_back(rs.rawText(0));
    return tables;
}

bool holdsRows(const FileConnection& connection, const std::string& table) {
    Command any(connection, "SELECT EXISTS (SELECT 1 FROM " + quoteIdentifier(table) + ")", "统计信息");
    return any.open().integer(0) != 0;
}

} // namespace

void gatherMissingStatistics(FileConnection& connection, std::chrono::milliseconds wait) noexcept {
    try {
        if (connection.inTransaction())
            return;
        std::vector<std::string> lacking;
        try {
            // This query fails while the file has no sqlite_stat1; the handler below then takes
            // every indexed table instead.
            lacking = indexedTables(connection, true);
        } catch (const std::exception&) {
            lacking = indexedTables(connection, false); // no sqlite_stat1 yet
        }
        std::string analyze;
        // An empty table is left out, and is looked at again at a later call.
        for (const auto& table : lacking)
            if (holdsRows(connection, table))
                analyze += "ANALYZE " + quoteIdentifier(table) + ";";
        if (analyze.empty())
            return;
        // One transaction: the lock is taken (or given up) once.
        connection.runWithin("BEGIN IMMEDIATE; PRAGMA analysis_limit = " +
                                 std::to_string(FileConnection::AnalysisRows) + ";" + analyze + "COMMIT",
                             wait);
    } catch (const std::exception&) {
    }
    // No transaction was open on entry, so one open here is the batch's own, left by a statement
    // that failed after BEGIN.
    if (connection.inTransaction()) {
        try {
            connection.exec("ROLLBACK");
        } catch (const std::exception&) {
        }
    }
}

} // namespace tavik::db

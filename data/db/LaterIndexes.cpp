#include "db/LaterIndexes.h"

#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"

#include <string_view>

namespace tavik::db {

namespace {

// The indexes added after the first files were made, by name: the keys
// that name one row (card numbers, login names, activity numbers), the
// open charge lines, the receipt numbers, the stock document lists in their
// order and a product's ledger rows. A file whose rows already break
// a key keeps working without that index (the units of work still check the
// key); the index is tried again at the next opening.
constexpr std::string_view LaterIndexNames[] = {"cus_card_unique", "jf_card_unique", "employee_login_unique",
                                                "hyhd_number",     "ys_open",        "skjl_receipt",
                                                "rkd_list",        "ckd_list",       "zkd_list",
                                                "kctz_list",       "dqkc_product"};
// The tables added later, made before the indexes: the failed logins of the
// login's throttle.
constexpr std::string_view LaterTableNames[] = {"login_failure"};

// The schema's statement creating that index, with IF NOT EXISTS.
std::string createStatement(std::string_view schema, std::string_view name) {
    for (const std::string_view kind : {std::string_view("CREATE TABLE "), std::string_view("CREATE INDEX "),
                                        std::string_view("CREATE UNIQUE INDEX ")}) {
        const auto start = schema.find(std::string(kind) + std::string(name) + " ");
        if (start == std::string_view::npos)
            continue;
        const auto end = schema.find(';', start);
        if (end == std::string_view::npos)
            return {};
        return std::string(kind) + "IF NOT EXISTS " +
               std::string(schema.substr(start + kind.size(), end + 1 - start - kind.size()));
    }
    return {};
}

// The name a statement of laterIndexes() creates, and the table it is on.
std::string_view createdName(std::string_view sql) {
    sql = sql.substr(sql.find(" IF NOT EXISTS ") + 15);
    return sql.substr(0, sql.find(' '));
}
std::string_view indexedTable(std::string_view sql) {
    sql = sql.substr(sql.find(" ON ") + 4);
    return sql.substr(0, sql.find(' '));
}

bool present(const Connection& connection, std::string_view sql) {
    Command find(connection, "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE name = ?)", "添加索引");
    find.bind({std::string(createdName(sql))});
    return find.open().integer(0) != 0;
}

// Whether the planner has statistics for the index's table (a file without
// them gets them all at once, db::gatherMissingStatistics).
bool analysed(const Connection& connection, std::string_view sql) {
    try {
        Command find(connection, "SELECT EXISTS (SELECT 1 FROM sqlite_stat1 WHERE tbl = ?)", "添加索引");
        find.bind({std::string(indexedTable(sql))});
        return find.open().integer(0) != 0;
    } catch (const std::exception&) {
        return false; // no sqlite_stat1 yet
    }
}

// A new index on a table the planner has statistics for gets its own with
// it: without them the planner weighs it by a guess against indexes it
// knows, and may keep reading a list through the older one (a row lookup for
// each entry) instead of this index alone.
void createWithStatistics(Connection& connection, const std::string& sql, std::chrono::milliseconds wait) {
    const std::string analyze = "ANALYZE \"" + std::string(createdName(sql)) + "\"";
    if (connection.runWithin(
            "BEGIN IMMEDIATE; " + sql + " PRAGMA analysis_limit = 400; " + analyze + "; COMMIT", wait))
        return;
    if (connection.inTransaction()) {
        try {
            connection.exec("ROLLBACK");
        } catch (const std::exception&) {
        }
    }
}
} // namespace

const std::vector<std::string>& laterIndexes() {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> found;
        for (const auto name : LaterTableNames)
            if (auto sql = createStatement(shippedSchemaSql(), name); !sql.empty())
                found.push_back(std::move(sql));
        for (const auto name : LaterIndexNames)
            if (auto sql = createStatement(shippedSchemaSql(), name); !sql.empty())
                found.push_back(std::move(sql));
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

void addLaterIndexes(Connection& connection, std::chrono::milliseconds wait) noexcept {
    std::vector<std::string> missing;
    try {
        for (const auto& sql : laterIndexes())
            if (!present(connection, sql))
                missing.push_back(sql);
    } catch (const std::exception&) {
        return; // not a file we can read now: the next opening tries again
    }
    for (const auto& sql : missing)
        if (!sql.starts_with("CREATE TABLE ") && analysed(connection, sql))
            createWithStatistics(connection, sql, wait);
        else
            connection.runWithin(sql, wait);
}

} // namespace tavik::db

#include "db/ClubSchema.h"

#include "core/Text.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"
#include "db/file/LaterIndexes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::db {

namespace {

constexpr const char* OpenOperation = "打开数据库";
constexpr const char* SchemaStatement = "SELECT type, name, rootpage, sql FROM sqlite_master";

// A table of the shipped schema: its name in lower case, the statement that
// made it (as SQLite keeps it) and its columns.
struct ShippedTable {
    std::string name;
    std::string sql;
    std::vector<std::string> columns;
    bool later = false; // a later table (LaterIndexes.h): an older file lacks it
};

// Reads every row of the file's schema in one statement: `onTable` gets
// each table's name and statement. Gives the rows, one after another.
SchemaRows readSchema(const FileConnection& connection,
                      const std::function<void(std::string_view, std::string_view)>& onTable) {
    SchemaRows rows;
    auto schema = Command::cached(connection, SchemaStatement, OpenOperation);
    std::string type;
    std::string name;
    std::string sql;
    for (auto rs = schema.open(); !rs.eof(); rs.moveNext()) {
        const std::string_view typeText = rs.textView(0, type);
        const std::string_view nameText = rs.textView(1, name);
        const std::string_view sqlText = rs.textView(3, sql);
        const std::int64_t rootPage = rs.integer(2);
        for (const std::string_view field : {typeText, nameText, sqlText}) {
            rows.append(field);
            rows.push_back('\0');
        }
        rows.append(reinterpret_cast<const char*>(&rootPage), sizeof rootPage);
        if (onTable && typeText == "table")
            onTable(nameText, sqlText);
    }
    return rows;
}

// What the shipped schema holds, as the build read it (shippedSchemaTables):
// each table's name, statement and columns, and its AUTOINCREMENT keys.
struct Shipped {
    std::vector<ShippedTable> tables; // by name
    std::vector<KeyColumn> autoincrementKeys;
};

int columnMetadata(const FileConnection& connection, const std::string& table, const std::string& column,
                   int* autoincrement) {
    return sqlite3_table_column_metadata(connection.handle(), "main", table.c_str(), column.c_str(), nullptr,
                                         nullptr, nullptr, nullptr, autoincrement);
}

const Shipped& shipped() {
    static const Shipped read = [] {
        Shipped found;
        const auto tables = shippedSchemaTables();
        found.tables.reserve(tables.size());
        for (const ShippedSchemaTable& table : tables) {
            ShippedTable& shippedTable = found.tables.emplace_back();
            shippedTable.name = toLowerAscii(table.name);
            shippedTable.sql = table.sql;
            shippedTable.columns.reserve(table.columns.size());
            for (const std::string_view column : table.columns)
                shippedTable.columns.push_back(toLowerAscii(column));
            std::sort(shippedTable.columns.begin(), shippedTable.columns.end());
            shippedTable.later = isLaterTable(shippedTable.name);
            if (!table.autoincrementKey.empty())
                found.autoincrementKeys.push_back(
                    {std::string(table.name), std::string(table.autoincrementKey)});
        }
        std::sort(found.tables.begin(), found.tables.end(),
                  [](const ShippedTable& a, const ShippedTable& b) { return a.name < b.name; });
        return found;
    }();
    return read;
}

// Whether a table of the file has a column, as its schema (already read) says.
bool hasColumn(const FileConnection& connection, const std::string& table, const std::string& column) {
    const int rc = columnMetadata(connection, table, column, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_ERROR) // SQLITE_ERROR: no such column
        throw engineError(OpenOperation, rc, sqlite3_errmsg(connection.handle()));
    return rc == SQLITE_OK;
}

// "缺少表 a、b、c、d、e 等 7 个表": the first few names of a list, and how
// many there are when it is longer.
std::string lacking(const std::vector<std::string>& names, const std::string& kind) {
    constexpr std::size_t Shown = 5;
    std::string text = "缺少" + kind + " ";
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i)
        text += (i ? "、" : "") + names[i];
    return names.size() > Shown ? text + " 等 " + std::to_string(names.size()) + " 个" + kind : text;
}

} // namespace

SchemaShape shapeOf(const FileConnection& connection, const std::string& operation) {
    SchemaShape shape;
    Command tables(
        connection,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
        operation);
    Command columns(connection, "SELECT name FROM pragma_table_info(?)", operation);
    for (auto rs = tables.open(); !rs.eof(); rs.moveNext()) {
        const std::string table = rs.rawText(0);
        auto& names = shape[toLowerAscii(table)];
        columns.bind({table});
        for (auto c = columns.open(); !c.eof(); c.moveNext())
            names.insert(toLowerAscii(c.rawText(0)));
    }
    return shape;
}

const SchemaShape& shippedShape() {
    // Made when first asked (a restore's check), not at every start.
    static const SchemaShape shape = [] {
        SchemaShape tables;
        for (const ShippedTable& table : shipped().tables)
            tables[table.name] = {table.columns.begin(), table.columns.end()};
        return tables;
    }();
    return shape;
}

const std::vector<KeyColumn>& shippedAutoincrementKeys() {
    return shipped().autoincrementKeys;
}

std::optional<bool> isAutoincrementKey(const FileConnection& connection, const std::string& table,
                                       const std::string& column) {
    int autoincrement = 0;
    if (columnMetadata(connection, table, column, &autoincrement) != SQLITE_OK)
        return std::nullopt;
    return autoincrement != 0;
}

SchemaRows schemaRows(const FileConnection& connection) {
    return readSchema(connection, nullptr);
}

SchemaRows requireClubTables(const FileConnection& connection) {
    const auto& tables = shipped().tables;
    // One read of the schema, no more than a fresh connection's own check:
    // it runs at every fresh connection, and again when a kept connection's
    // file has a new schema. A table made by the shipped statement has its
    // columns; only one made otherwise (an older file, another program's
    // table of the same name) has its columns looked up, in the schema
    // SQLite has already read.
    std::vector<bool> held(tables.size());
    std::vector<std::pair<const ShippedTable*, std::string>> madeOtherwise; // with the file's own name
    SchemaRows rows = readSchema(connection, [&](std::string_view name, std::string_view sql) {
        const std::string table = toLowerAscii(name);
        const auto found =
            std::lower_bound(tables.begin(), tables.end(), table,
                             [](const ShippedTable& t, const std::string& n) { return t.name < n; });
        if (found == tables.end() || found->name != table)
            return;
        held[static_cast<std::size_t>(found - tables.begin())] = true;
        if (sql != found->sql)
            madeOtherwise.emplace_back(&*found, std::string(name));
    });
    std::vector<std::string> lackingTables;
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (!held[i] && !tables[i].later)
            lackingTables.push_back(tables[i].name);
    std::vector<std::string> lackingColumns;
    for (const auto& [table, name] : madeOtherwise)
        for (const auto& column : table->columns)
            if (!hasColumn(connection, name, column))
                lackingColumns.push_back(table->name + "." + column);
    if (lackingTables.empty() && lackingColumns.empty())
        return rows;

    const auto stamp = connection.fileStamp();
    const bool empty = stamp && stamp->size == 0;
    std::string details = lackingTables.empty() ? "" : lacking(lackingTables, "表");
    if (!lackingColumns.empty())
        details += (details.empty() ? "" : "；") + lacking(lackingColumns, "列");
    throw DbError(OpenOperation, LibraryError::NotClubDatabase,
                  describeFileFault(empty ? FileFault::Empty : FileFault::NotClubDatabase, connection.path()),
                  details);
}

} // namespace tavik::db

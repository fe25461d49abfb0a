// The shipped schema's tables as the build wrote them out (tools/shipped-tables)
// are the tables SQLite reads from db/schema.sql as it is now: a schema
// changed without them would have every file checked against the old one.

#include "db/ShippedSchema.h"
#include "db/ClubSchema.h"
#include "db/Command.h"
#include "db/RecordSet.h"
#include "db/file/FileConnection.h"
#include "db/file/NewFiles.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tavik {
namespace {

using ShippedSchemaTest = test::TestDatabase;

// A table as one line: its name, statement, columns and AUTOINCREMENT key.
std::string tableLine(std::string_view name, std::string_view sql, const std::vector<std::string>& columns,
                      std::string_view key) {
    std::string line = std::string(name) + " | " + std::string(sql) + " |";
    for (const auto& column : columns)
        line += " " + column;
    return line + " | " + std::string(key);
}

TEST_F(ShippedSchemaTest, TheTablesTheBuildWroteOutAreThoseSqliteReadsFromTheSchema) {
    // The test's file is made from db/schema.sql (TestDatabase).
    db::FileConnection file(path());
    std::vector<std::string> read;
    std::vector<db::KeyColumn> readKeys;
    db::Command tables(file, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                             "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    db::Command columnsOf(file, "SELECT name, pk FROM pragma_table_info(?) ORDER BY cid");
    for (auto table = tables.open(); !table.eof(); table.moveNext()) {
        const std::string name = table.rawText(0);
        std::vector<std::string> columns;
        std::string key;
        columnsOf.bind({name});
        for (auto column = columnsOf.open(); !column.eof(); column.moveNext()) {
            columns.push_back(column.rawText(0));
            if (column.integer(1) == 1 && db::isAutoincrementKey(file, name, columns.back()).value_or(false))
                key = columns.back();
        }
        read.push_back(tableLine(name, table.rawText(1), columns, key));
        if (!key.empty())
            readKeys.push_back({name, key});
    }
    std::vector<std::string> built;
    for (const auto& table : db::shippedSchemaTables())
        built.push_back(tableLine(table.name, table.sql, {table.columns.begin(), table.columns.end()},
                                  table.autoincrementKey));
    EXPECT_EQ(built, read);

    // And what the library tells from them.
    EXPECT_EQ(db::shippedShape(), db::shapeOf(file, "读取"));
    const auto& keys = db::shippedAutoincrementKeys();
    ASSERT_EQ(keys.size(), readKeys.size());
    EXPECT_TRUE(std::equal(keys.begin(), keys.end(), readKeys.begin(), [](const auto& a, const auto& b) {
        return a.table == b.table && a.column == b.column;
    }));
}

// Every index and trigger of the schema, each under its own table: a copy
// that makes the bare tables, fills them, and then makes what each lists
// ends with the schema a file made from db/schema.sql has.
TEST_F(ShippedSchemaTest, TheTablesThenTheirIndexesAndTriggersMakeTheWholeSchema) {
    const db::NewFile rebuilt = db::createFileBeside(path(), "重建");
    {
        db::FileConnection file(rebuilt.path());
        file.exec("BEGIN");
        for (const auto& table : db::shippedSchemaTables())
            file.exec(std::string(table.sql));
        for (const auto& table : db::shippedSchemaTables())
            for (const auto& statements : {table.indexes, table.triggers})
                for (const auto& statement : statements)
                    file.exec(std::string(statement));
        file.exec("COMMIT");
    }
    const auto made = test::schemaObjectsOf(rebuilt.path()), shipped = test::schemaObjectsOf(path());
    std::vector<std::string> lacking, extra;
    std::ranges::set_difference(shipped, made, std::back_inserter(lacking));
    std::ranges::set_difference(made, shipped, std::back_inserter(extra));
    EXPECT_TRUE(lacking.empty() && extra.empty())
        << "lacking: " << testing::PrintToString(lacking) << "\nextra: " << testing::PrintToString(extra);
}

} // namespace
} // namespace tavik

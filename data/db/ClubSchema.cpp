#include "db/ClubSchema.h"

#include "core/Text.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"

#include <vector>

namespace tavik::db {

namespace {

constexpr const char* OpenOperation = "打开数据库";

// The tables every file of this system holds from its making.
const std::vector<std::string>& requiredTables() {
    static const std::vector<std::string> tables = [] {
        std::vector<std::string> names;
        for (const auto& [table, columns] : shippedShape())
            if (!isLaterTable(table))
                names.push_back(table);
        return names;
    }();
    return tables;
}

// How many of them the file holds, in one statement over the schema: the
// check runs whenever a thread's kept connection serves a file written to
// since, so it reads no more than a fresh connection's check did.
const std::string& countPresentSql() {
    static const std::string sql = [] {
        std::string names;
        for (const auto& table : requiredTables()) {
            std::string literal = "'";
            for (const char c : table)
                literal += c == '\'' ? std::string("''") : std::string(1, c);
            names += (names.empty() ? "" : ", ") + literal + "'";
        }
        return "SELECT count(DISTINCT lower(name)) FROM sqlite_master WHERE type = 'table' AND lower(name) "
               "IN (" +
               names + ")";
    }();
    return sql;
}

} // namespace

SchemaShape shapeOf(const Connection& connection, const std::string& operation) {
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
    static const SchemaShape shape = [] {
        Connection schema(":memory:");
        schema.exec(shippedSchemaSql());
        return shapeOf(schema, OpenOperation);
    }();
    return shape;
}

void requireClubTables(const Connection& connection) {
    {
        auto count = Command::cached(connection, countPresentSql(), OpenOperation);
        if (count.open().integer(0) == static_cast<std::int64_t>(requiredTables().size()))
            return;
    }
    std::set<std::string> found;
    Command tables(connection, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", OpenOperation);
    for (auto rs = tables.open(); !rs.eof(); rs.moveNext())
        found.insert(rs.rawText(0));
    std::string lacking;
    int missing = 0;
    for (const auto& table : requiredTables())
        if (!found.contains(table) && ++missing <= 5)
            lacking += (lacking.empty() ? "" : "、") + table;
    throw DbError(OpenOperation, LibraryError::NotClubDatabase,
                  "数据库文件 " + connection.path() + " 不是本系统的数据库，请联系管理员换回正确的数据库文件",
                  "缺少表 " + lacking + (missing > 5 ? " 等 " + std::to_string(missing) + " 个表" : ""));
}

} // namespace tavik::db

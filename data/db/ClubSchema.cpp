#include "db/ClubSchema.h"

#include "core/Text.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/LaterIndexes.h"
#include "db/RecordSet.h"
#include "db/ShippedSchema.h"

#include <algorithm>
#include <vector>

namespace tavik::db {

namespace {

constexpr const char* OpenOperation = "打开数据库";

// The tables every file of this system holds from its making, in order.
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
    const auto& required = requiredTables();
    // One read of the schema, no more than a fresh connection's own check:
    // it runs at every fresh connection, and again when a kept connection's
    // file has a new schema. Table names are unique ignoring case, so the
    // file holds them all when it holds as many of them as there are.
    std::size_t held = 0;
    {
        auto tables =
            Command::cached(connection, "SELECT name FROM sqlite_master WHERE type = 'table'", OpenOperation);
        std::string scratch;
        for (auto rs = tables.open(); !rs.eof(); rs.moveNext())
            if (std::binary_search(required.begin(), required.end(), toLowerAscii(rs.textView(0, scratch))))
                ++held;
    }
    if (held == required.size())
        return;
    const SchemaShape found = shapeOf(connection, OpenOperation);
    std::string lacking;
    int missing = 0;
    for (const auto& table : required)
        if (!found.contains(table) && ++missing <= 5)
            lacking += (lacking.empty() ? "" : "、") + table;
    throw DbError(OpenOperation, LibraryError::NotClubDatabase,
                  "数据库文件 " + connection.path() + " 不是本系统的数据库，请联系管理员换回正确的数据库文件",
                  "缺少表 " + lacking + (missing > 5 ? " 等 " + std::to_string(missing) + " 个表" : ""));
}

} // namespace tavik::db

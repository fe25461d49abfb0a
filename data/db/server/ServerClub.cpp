/*
 * Builds a club in one transaction, the outer function wrapping the inner in BEGIN and COMMIT, and
 * the inner reading the server's catalogue to refuse an unfit database before it creates anything.
 */
#include "db/server/ServerClub.h"

#include "db/Command.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/server/ServerConnection.h"
#include "db/server/ServerSchema.h"
#include "db/server/ServerShape.h"

namespace tavik::db {

namespace {
constexpr const char* Operation = "创建数据库";

// No row and a NULL both come back as an empty string, which fails both checks below.
std::string scalar(const Connection& connection, const std::string& sql) {
    Command command(connection, sql, Operation);
    auto rs = command.open();
    return rs.eof() ? std::string() : rs.rawText(0);
}
} // namespace

void createServerClub(const std::string& location, const std::string& schemaSql, const std::string& seedSql) {
    ServerConnection connection(location);
    // If anything throws before COMMIT, the connection's destructor closes the session and the
    // server rolls the transaction back.
    connection.exec("BEGIN");
    createServerClubWithin(connection, schemaSql, seedSql);
    connection.exec("COMMIT");
}

void createServerClubWithin(ServerConnection& connection, const std::string& schemaSql,
                            const std::string& seedSql) {
    const std::string encoding =
        scalar(connection, "SELECT pg_encoding_to_char(encoding) || ' ' || datcollate || ' ' || datctype "
                           "FROM pg_database WHERE datname = current_database()");
    // Encoding, collation and character type are compared as one string, so "UTF8 en_US.UTF-8
    // en_US.UTF-8" is refused.
    if (encoding != "UTF8 C C" && encoding != "UTF8 POSIX POSIX")
        throw DbError(Operation, LibraryError::NotClubDatabase,
                      "服务器上的数据库须为 UTF8 编码、C 排序规则，请按说明重新创建数据库",
                      "数据库 " + connection.path() + " 为 " + encoding);
    const std::string tables =
        scalar(connection, "SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()");
    if (tables != "0")
        throw DbError(Operation, LibraryError::NotClubDatabase,
                      "服务器上的数据库不是空的，没有创建会员管理数据库",
                      "数据库 " + connection.path() + " 已有 " + tables + " 个表");
    // The seed rows go last because they need the tables; a failing statement stops those after
    // it.
    connection.exec(server::serverSchemaSql(schemaSql) + "\n" + server::serverFunctionsSql() + "\n" +
                    server::shapeRecordSql(schemaSql) + seedSql);
}

} // namespace tavik::db

#include "db/server/ServerRestore.h"

#include "core/Clock.h"
#include "db/Command.h"
#include "db/DbError.h"
#include "db/server/ServerConnection.h"
#include "db/server/ServerCopy.h"
#include "db/server/ServerSchema.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace tavik::db::server {

namespace {

// The server's identity, like each file's, is its own: a restore keeps it.
constexpr std::string_view OwnTable = "file_identity";
// The bytes of values the club's columns cannot hold (db/server/KeptValues.h).
constexpr const char* KeptTable = "tavik_kept";

std::string literal(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

std::string qualified(const std::string& schema, const std::string& table) {
    return quoteIdentifier(schema) + "." + table;
}

// The club's tables a restore moves, lower case, in the schema's order.
std::vector<std::string> restoredTables(std::string_view fileSchemaSql) {
    std::vector<std::string> tables;
    for (const ServerObject& object : serverSchemaObjects(fileSchemaSql))
        if (object.kind == ServerObject::Kind::Table && object.name != OwnTable)
            tables.push_back(object.name);
    tables.emplace_back(KeptTable);
    return tables;
}

// "replaced_20100527_090503" by the library's clock: the schema a restore
// keeps what it replaced in, unless one of that name is there already.
std::string replacedSchemaBase() {
    const DateTime now = Clock::now();
    char name[40];
    std::snprintf(name, sizeof name, "replaced_%04d%02d%02d_%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return name;
}

// The value of the identity of `table`'s `key` in `schema`'s table: the
// highest of its mark and its highest ID.
std::string markOf(const std::string& schema, const std::string& table, const std::string& key) {
    const std::string sequence =
        "pg_get_serial_sequence(" + literal(qualified(schema, table)) + ", " + literal(key) + ")";
    return "coalesce(pg_sequence_last_value(" + sequence + "::regclass), 0), coalesce((SELECT max(" + key +
           ") FROM " + qualified(schema, table) + "), 0)";
}

} // namespace

std::string openRestoreSchema(ServerConnection& server, std::string_view fileSchemaSql,
                              const std::string& operation) {
    const auto number = runStatements(server, "SELECT pg_current_xact_id()::text", operation);
    const std::string schema = "restore_" + std::string(PQgetvalue(number.get(), 0, 0));
    // The club's types (citext, datetime) and functions stay found by the
    // search path the session had.
    std::string sql = "CREATE SCHEMA " + schema + ";\nSELECT set_config('search_path', '" + schema +
                      ", ' || current_setting('search_path'), true);\n";
    for (const ServerObject& object : serverSchemaObjects(fileSchemaSql))
        if (object.table != OwnTable)
            sql += (object.kind == ServerObject::Kind::Trigger ? object.binding : object.sql) + "\n";
    // The values the file holds that the columns cannot are kept beside the
    // loaded tables too, and swapped in with them.
    sql += "CREATE TABLE " + std::string(KeptTable) + " (LIKE " + qualified(server.clubSchema(), KeptTable) +
           " INCLUDING ALL);\n";
    runStatements(server, sql, operation);
    return schema;
}

std::string swapRestored(ServerConnection& server, const std::string& loaded, std::string_view fileSchemaSql,
                         const std::string& operation) {
    const std::string& club = server.clubSchema();
    const std::vector<std::string> tables = restoredTables(fileSchemaSql);
    std::string names;
    for (const auto& table : tables)
        names += (names.empty() ? "" : ", ") + literal(table);

    // The planner's statistics of the loaded tables, before anyone waits.
    std::string analyse;
    for (const auto& table : tables)
        analyse += "ANALYZE " + qualified(loaded, table) + ";";
    runStatements(server, analyse, operation);

    // The club's lock, waited for as a unit waits for it; then which of the
    // tables the club has (a server's club of an older program may lack
    // some) and the name for what they hold.
    const auto found = runStatements(
        server,
        "SET LOCAL lock_timeout = " + std::to_string(Connection::busyTimeout().count()) +
            "; SELECT pg_advisory_xact_lock(" + std::to_string(ServerConnection::ClubLock) +
            "); SELECT (SELECT coalesce(string_agg(tablename, ' '), '') FROM pg_tables WHERE schemaname = " +
            literal(club) + " AND tablename IN (" + names +
            ")), (SELECT name FROM (SELECT n, CASE WHEN n = 1 THEN b ELSE b || '_' || n END AS name "
            "FROM generate_series(1, 1000) n, (SELECT " +
            literal(replacedSchemaBase()) +
            "::text AS b) base) c WHERE NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = c.name) "
            "ORDER BY n LIMIT 1)",
        operation);
    std::vector<std::string> live;
    for (std::string_view list = PQgetvalue(found.get(), 0, 0); !list.empty();) {
        const auto blank = list.find(' ');
        live.emplace_back(list.substr(0, blank));
        list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    }
    const std::string replaced = PQgetvalue(found.get(), 0, 1);

    // Every live table locked first, so that the moves after it wait for
    // no reader; then the moves, the identities and the empty schema's end.
    std::string sql;
    if (!live.empty()) {
        sql = "LOCK TABLE ";
        for (std::size_t i = 0; i < live.size(); ++i)
            sql += (i ? ", " : "") + qualified(club, live[i]);
        sql += " IN ACCESS EXCLUSIVE MODE;\n";
    }
    sql += "CREATE SCHEMA " + quoteIdentifier(replaced) + ";\n";
    for (const auto& table : live)
        sql += "ALTER TABLE " + qualified(club, table) + " SET SCHEMA " + quoteIdentifier(replaced) + ";\n";
    for (const auto& table : tables)
        sql += "ALTER TABLE " + qualified(loaded, table) + " SET SCHEMA " + quoteIdentifier(club) + ";\n";
    const auto& keys = keyColumnsOf(fileSchemaSql).keys;
    for (const auto& table : tables) {
        const auto key = keys.find(table);
        if (key == keys.end())
            continue;
        std::string marks = markOf(club, table, key->second);
        if (std::find(live.begin(), live.end(), table) != live.end())
            marks += ", " + markOf(replaced, table, key->second);
        sql += "SELECT setval(pg_get_serial_sequence(" + literal(qualified(club, table)) + ", " +
               literal(key->second) + "), m) FROM (SELECT greatest(" + marks + ") AS m) marks WHERE m > 0;\n";
    }
    sql += "DROP SCHEMA " + quoteIdentifier(loaded) + ";";
    runStatements(server, sql, operation);
    return replaced;
}

} // namespace tavik::db::server

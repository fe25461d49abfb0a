#include "db/server/ServerShape.h"

#include "db/ShippedSchema.h"
#include "db/server/ServerConnection.h"
#include "db/server/ServerCopy.h"
#include "db/server/ServerSchema.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace tavik::db::server {

namespace {

constexpr const char* Operation = "打开数据库";

// The lock a desk bringing the club forward holds, apart from the club's
// own (ServerConnection::ClubLock), so that desks starting at once wait for
// the one doing it while units of work go on until it takes the club's.
constexpr std::int64_t ShapeLock = 0x54415653; // "TAVS"

// Tables every club has held since the first program: a database holding
// them but no shape record is a club made before shapes were recorded.
constexpr std::string_view TablesOfEveryClub[] = {"cus", "jf", "employee"};

std::atomic<std::int64_t> ownNumber{-1};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The answer to `sql`; throws the session's error naming the opening.
Answer answered(const ServerConnection& connection, const std::string& sql) {
    return runStatements(connection, sql, Operation);
}

std::string createTableSql() {
    return "CREATE TABLE IF NOT EXISTS " + std::string(ShapeTable) +
           " (\n    shape bigint NOT NULL,\n    fingerprint text NOT NULL,\n"
           "    reached_at timestamptz NOT NULL DEFAULT now()\n);\n";
}

std::string recordSql(std::int64_t number, const std::string& fingerprint) {
    return "INSERT INTO " + std::string(ShapeTable) + " (shape, fingerprint) VALUES (" +
           std::to_string(number) + ", '" + fingerprint + "');\n"; // hexadecimal digits only
}

// `sql` (CREATE TABLE|INDEX|UNIQUE INDEX name …) with IF NOT EXISTS.
std::string ifNotExists(const std::string& sql) {
    const auto name = sql.find(sql.starts_with("CREATE TABLE ") ? "TABLE " : "INDEX ");
    const auto at = sql.find(' ', name) + 1;
    return sql.substr(0, at) + "IF NOT EXISTS " + sql.substr(at);
}

// What the club holds now: each table with its columns, and the indexes.
struct Held {
    std::map<std::string, std::set<std::string>> tables;
    std::set<std::string> indexes;
};

Held heldBy(ServerConnection& connection) {
    const auto answer = answered(
        connection, "SELECT c.relkind::text, c.relname::text, a.attname::text FROM pg_class c "
                    "LEFT JOIN pg_attribute a ON c.relkind = 'r' AND a.attrelid = c.oid AND a.attnum > 0 "
                    "AND NOT a.attisdropped "
                    "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r', 'i')");
    Held held;
    for (int row = 0; row < PQntuples(answer.get()); ++row) {
        const std::string name = PQgetvalue(answer.get(), row, 1);
        if (*PQgetvalue(answer.get(), row, 0) == 'i')
            held.indexes.insert(name);
        else if (auto& columns = held.tables[name]; !PQgetisnull(answer.get(), row, 2))
            columns.insert(PQgetvalue(answer.get(), row, 2));
    }
    return held;
}

// Adds what the club lacks of this program's shape, inside the open
// transaction; records the shape.
void addWhatIsLacking(ServerConnection& connection) {
    const Held held = heldBy(connection);
    const auto objects = serverSchemaObjects(shippedSchemaSql());
    std::string script;
    for (const ServerObject& object : objects) {
        if (object.kind != ServerObject::Kind::Table)
            continue;
        const auto table = held.tables.find(object.name);
        if (table == held.tables.end()) {
            script += ifNotExists(object.sql) + '\n';
            continue;
        }
        for (const auto& [column, definition] : object.columns)
            if (!table->second.contains(column))
                script += "ALTER TABLE " + object.name + " ADD COLUMN IF NOT EXISTS " + definition + ";\n";
    }
    // The functions may read the tables, the indexes and triggers call them.
    answered(connection, script + serverFunctionsSql());
    // Each index apart: one the rows break is left out, as the file leaves
    // it, the units checking the key themselves.
    for (const ServerObject& object : objects)
        if (object.kind == ServerObject::Kind::Index && !held.indexes.contains(object.name)) {
            Result tried(connection.execAnswered("SAVEPOINT tavik_index; " + ifNotExists(object.sql) +
                                                 " RELEASE SAVEPOINT tavik_index"),
                         &PQclear);
            if (!tried || PQresultStatus(tried.get()) != PGRES_COMMAND_OK) {
                if (connection.lost()) {
                    connection.noteFailure(tried.release());
                    connection.failStatement(Operation);
                }
                answered(connection, "ROLLBACK TO SAVEPOINT tavik_index; RELEASE SAVEPOINT tavik_index");
            }
        }
    std::string triggers;
    for (const ServerObject& object : objects)
        if (object.kind == ServerObject::Kind::Trigger)
            triggers += object.sql + '\n';
    answered(connection, triggers + recordSql(ownShapeNumber(), shapeFingerprint(shippedSchemaSql())));
}

} // namespace

std::string shapeFingerprint(std::string_view fileSchemaSql) {
    // FNV-1a, 64 bits: the same text gives the same digits in every build.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&](std::string_view text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
    };
    add(serverSchemaSql(fileSchemaSql));
    add(serverFunctionsSql());
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::int64_t ownShapeNumber() {
    const std::int64_t set = ownNumber.load();
    return set < 0 ? ShapeNumber : set;
}

void setOwnShapeNumber(std::optional<std::int64_t> number) {
    ownNumber.store(number.value_or(-1));
}

std::string shapeRecordSql(std::string_view fileSchemaSql) {
    const std::string fingerprint = shapeFingerprint(fileSchemaSql);
    const bool shipped = fingerprint == shapeFingerprint(shippedSchemaSql());
    return createTableSql() + recordSql(shipped ? ownShapeNumber() : 0, fingerprint);
}

bool isOlderClub(const ServerConnection& connection) {
    if (const auto& shape = connection.clubShape())
        return *shape < ownShapeNumber();
    return std::ranges::all_of(TablesOfEveryClub, [&](std::string_view table) {
        return !connection.columnsOf(std::string(table)).empty();
    });
}

void bringClubForward(ServerConnection& connection) {
    const std::string wait = std::to_string(Connection::busyTimeout().count());
    try {
        answered(connection, "BEGIN; SET LOCAL lock_timeout = " + wait +
                                 "; SET LOCAL client_min_messages = warning; SELECT pg_advisory_xact_lock(" +
                                 std::to_string(ShapeLock) + ")");
        // Read again under the lock: a desk that held it before may have
        // brought the club forward, or a later program beyond.
        const auto reached = answered(connection, createTableSql() + "SELECT coalesce(max(shape), 0) FROM " +
                                                      std::string(ShapeTable));
        if (std::strtoll(PQgetvalue(reached.get(), 0, 0), nullptr, 10) >= ownShapeNumber()) {
            answered(connection, "ROLLBACK");
            return;
        }
        answered(connection,
                 "SELECT pg_advisory_xact_lock(" + std::to_string(ServerConnection::ClubLock) + ")");
        addWhatIsLacking(connection);
        answered(connection, "COMMIT");
    } catch (...) {
        if (connection.inTransaction() && !connection.lost())
            PQclear(connection.execAnswered("ROLLBACK"));
        throw;
    }
}

} // namespace tavik::db::server

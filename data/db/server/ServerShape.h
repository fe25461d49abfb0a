#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::db {
class ServerConnection;
}

// The shape of a club's tables on a server: which program's tables,
// indexes, triggers and functions it holds, and bringing a club made by an
// earlier program forward to this one's.
namespace tavik::db::server {

// The shape this program gives a club. Raise the number with every change
// of what a club on a server is given (db/schema.sql as ServerSchema makes
// it, server-functions.sql) and set the fingerprint to the new one:
// ServerDialectTest fails until both are set. A desk takes a club of a
// lower number for older, of a higher for newer.
inline constexpr std::int64_t ShapeNumber = 2;
inline constexpr std::string_view ShapeFingerprint = "b1a770207d0a5c3c";

// The table each club keeps its shape in: a row for each shape it reached
// (made, or brought forward), with the fingerprint and the time.
inline constexpr std::string_view ShapeTable = "server_shape";

// The fingerprint of the club a schema makes on a server (the file's
// schema text, as ServerSchema makes it, with the functions).
std::string shapeFingerprint(std::string_view fileSchemaSql);
// The shape number this process takes for its own: ShapeNumber, unless a
// test of a desk of an earlier program set another.
std::int64_t ownShapeNumber();
void setOwnShapeNumber(std::optional<std::int64_t> number);

// The statements recording, in a club made from `fileSchemaSql`, the shape
// it was made in: this program's when that is the shipped schema, else 0
// (a desk brings it forward).
std::string shapeRecordSql(std::string_view fileSchemaSql);

// Whether the session's club was made by an earlier program: its record
// gives a lower shape, or it holds the club's tables without a record (made
// before shapes were recorded). A database holding no club (an empty one,
// for tavik-createdb) is none.
bool isOlderClub(const ServerConnection& connection);

// Brings the session's club forward to this program's shape, once however
// many desks start at that moment: under a lock of its own, in one
// transaction, re-reading the shape there (a desk that waited finds it done
// and changes nothing); then under the club's lock (no unit of work runs
// meanwhile) adds the tables, columns, indexes and triggers it lacks,
// replaces the functions, and records the shape. Never drops anything: a
// desk of an earlier program still running keeps serving. A later key that
// the club's rows break (a unique index over duplicates) is left out, as on
// a file: the units check the key themselves. Throws DbError (a lock held
// past the busy timeout, a right the role lacks); nothing changed then.
void bringClubForward(ServerConnection& connection);

} // namespace tavik::db::server

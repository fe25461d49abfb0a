#pragma once

#include "db/Connection.h"

#include <map>
#include <set>
#include <string>

namespace tavik::db {

// The tables of a database file with their columns, names in lower case.
using SchemaShape = std::map<std::string, std::set<std::string>>;
// Reads a file's tables and columns (SQLite's own tables aside). Throws
// DbError naming `operation`.
SchemaShape shapeOf(const Connection& connection, const std::string& operation);
// The tables and columns of the schema this library was built with
// (db/schema.sql, compiled in).
const SchemaShape& shippedShape();

// Whether the file is a database of this system: it holds every table of the
// shipped schema, except the later ones (LaterIndexes.h), which a file gains
// when opened. Reads only: a file refused here is left exactly as it was.
// Throws DbError (NotClubDatabase) naming the file, the tables it lacks in
// the details; or the engine's error when the file is no database at all.
void requireClubTables(const Connection& connection);

} // namespace tavik::db

#pragma once

#include "db/file/FileConnection.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tavik::db {

// The tables of a database file with their columns, names in lower case.
using SchemaShape = std::map<std::string, std::set<std::string>>;
// Reads a file's tables and columns (SQLite's own tables aside). Throws
// DbError naming `operation`.
SchemaShape shapeOf(const FileConnection& connection, const std::string& operation);
// The tables and columns of the schema this library was built with
// (db/schema.sql, compiled in).
const SchemaShape& shippedShape();

// A table's key column, by the names the shipped schema gives them.
struct KeyColumn {
    std::string table, column;
};
// The shipped tables whose keys are AUTOINCREMENT, each with its key column.
const std::vector<KeyColumn>& shippedAutoincrementKeys();
// Whether SQLite reads the column as an AUTOINCREMENT key, as it holds the
// file's schema now; none when the file has no such table and column.
std::optional<bool> isAutoincrementKey(const FileConnection& connection, const std::string& table,
                                       const std::string& column);

// A file's schema as it lies in the file: every table's and index's type,
// name, statement and root page, one row after another. SQLite takes an
// unchanged schema version for an unchanged schema; a file copied over
// another in place may keep the version and still hold another schema,
// which only this tells.
using SchemaRows = std::string;
SchemaRows schemaRows(const FileConnection& connection);

// Whether the file is a database of this system: it holds every table of the
// shipped schema, except the later ones (LaterIndexes.h), which a file gains
// when opened, and each table it holds has every column of the shipped one
// (more it may have). One read of the schema, whose rows it gives.
// Reads only: a file refused here is left exactly as it was.
// Throws DbError (NotClubDatabase) naming the file -- an empty one as such --
// with the tables and columns it lacks in the details; or the engine's error.
SchemaRows requireClubTables(const FileConnection& connection);

} // namespace tavik::db

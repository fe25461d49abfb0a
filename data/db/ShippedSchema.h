#pragma once

#include <span>
#include <string_view>

namespace tavik::db {

// The text of db/schema.sql as this library was built with it: every table
// and column a database of this system holds.
const char* shippedSchemaSql();

// A table of that schema as SQLite reads it: its name and columns as the
// schema spells them, the statement SQLite keeps for it in sqlite_master,
// its key column when that is AUTOINCREMENT (else empty), and the
// statements SQLite keeps for its indexes and its triggers, in the schema's
// order. The table's statement alone makes it without them: a copy fills a
// bare table and indexes it after, which is much faster than filling it
// indexed.
struct ShippedSchemaTable {
    std::string_view name;
    std::string_view sql;
    std::span<const std::string_view> columns;
    std::string_view autoincrementKey;
    std::span<const std::string_view> indexes;
    std::span<const std::string_view> triggers;
};
// Every table of the schema, in the order SQLite keeps them (SQLite's own
// aside). Read from db/schema.sql through SQLite when the library is built
// (tools/shipped-tables.cpp), so no process builds the schema in a database
// of its own to learn them.
std::span<const ShippedSchemaTable> shippedSchemaTables();

} // namespace tavik::db

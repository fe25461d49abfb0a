#pragma once

namespace tavik::db {

// The text of db/schema.sql as this library was built with it: every table
// and column a database of this system holds.
const char* shippedSchemaSql();

} // namespace tavik::db

#pragma once

#include <string>

namespace tavik::db {

// Copies a database file with SQLite's backup facility, so the copy is
// consistent even while other desks use the source. A new copy is written
// beside the target and put in its place only when complete. Throws
// std::runtime_error with a description on failure.
void backupDatabase(const std::string& database, const std::string& target);
// Copies a backup back into the database (its content replaced in one
// consistent step). Refuses a file that is not a database of this system.
void restoreDatabase(const std::string& backup, const std::string& database);
// Whether a file is a database holding this system's tables.
bool isTavikDatabase(const std::string& path);

} // namespace tavik::db

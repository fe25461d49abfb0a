#pragma once

#include <string>

namespace tavik::db {

// The database file every facade object opens: $TAVIK_DB when set, else the
// one default path (shared by every desk on the machine).
std::string databasePath();

inline constexpr const char* DefaultDatabasePath = "/var/lib/tavik/tavik2009.db";

} // namespace tavik::db

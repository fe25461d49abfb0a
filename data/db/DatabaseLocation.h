#pragma once

#include <string>

namespace tavik::db {

// The database every facade object opens: $TAVIK_DB when set, else the
// connection the desk's settings keep (setConfiguredLocation), else the one
// default file (shared by every desk on the machine). A location is a
// file's path or a server's connection (Connection.h: namesServer).
std::string databasePath();

// The location the desk's settings keep, given by the program as it starts
// (empty: none).
void setConfiguredLocation(std::string location);

inline constexpr const char* DefaultDatabasePath = "/var/lib/tavik/tavik2009.db";

} // namespace tavik::db

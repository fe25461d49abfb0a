#pragma once

#include "db/Connection.h"

#include <string>

namespace tavik::db {

// The server engine's side of ThreadConnection.h: each thread keeps one
// session with the club's server, opened again when the server lost it.
ConnectionPtr serverThreadConnection(const std::string& location);
ConnectionPtr beginServerUnit(const std::string& location);
void releaseServerConnection();

} // namespace tavik::db

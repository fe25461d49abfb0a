#pragma once

#include "db/Connection.h"

#include <string>

namespace tavik::db {

// The file engine's side of ThreadConnection.h: each thread keeps one
// connection to the club's file, checked at each call against the file as
// it is now (the copy guard: FileGuard.h, ContentRecord.h).
ConnectionPtr fileThreadConnection(const std::string& path);
ConnectionPtr beginFileUnit(const std::string& path);
void releaseFileConnection();
void optimizeFileConnection() noexcept;

} // namespace tavik::db

#pragma once

#include "db/Connection.h"

#include <string>

namespace tavik::db {

// The server engine's side of ThreadConnection.h: each thread keeps one
// session with the club's server, opened again when the server lost it.
ConnectionPtr serverThreadConnection(const std::string& location);
ConnectionPtr beginServerUnit(const std::string& location);
void releaseServerConnection();

// A desk says once per outage that the club's server cannot be reached: the
// first failure to reach it since the desk last reached it says
// "连接远程数据库出错"; every later one says only that the action was not
// done. `lost` is a failure to reach the server (ServerLost) in the first
// words; it is given back in the words due now.
DbError toldOncePerOutage(const DbError& lost);

} // namespace tavik::db

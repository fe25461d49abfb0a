#pragma once

#include "db/Connection.h"

#include <string>

namespace tavik::db {

// Each thread keeps one connection to the database, which its facade objects
// and units of work share: opening a file and reading its schema costs far
// more than the everyday action it serves.
//
// The connection for `path`: the one kept, when it is to that path, still
// opens the file found there (not removed or replaced, as by a copy renamed
// over it) and passes the check a fresh connection makes (the file is a
// database and can be read); otherwise a new one, which is then kept. A
// file that fails throws DbError exactly as opening it afresh does, and is
// tried again at the next call, so a file that appears later is picked up.
// A connection left inside a transaction that no unit of work owns is never
// handed out again.
ConnectionPtr threadConnection(const std::string& path);

// Lets go of this thread's connection: the next call opens the file afresh.
// Objects still holding it keep it until they end. For tests that switch
// database files, and after the file's content has been replaced.
void releaseThreadConnection();

// Runs Connection::optimize() on this thread's connection, if it has one: at
// the end of a session, when the connection has seen the session's queries.
void optimizeThreadConnection() noexcept;

} // namespace tavik::db

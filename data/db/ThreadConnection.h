#pragma once

#include "db/Connection.h"
#include "db/file/FileGuard.h"

#include <chrono>
#include <string>

namespace tavik::db {

// Each thread keeps one connection to the database, which its facade objects
// and units of work share: opening a file and reading its schema, or a
// session on the server, costs far more than the everyday action it serves.
// `path` is the database's location (DatabaseLocation.h): a server's
// connection is kept as long as it answers (server/ServerSession.h); what
// follows is the file's.
//
// The connection for `path`: the one kept, when it is to that path, still
// opens the file found there (not removed or replaced, as by a copy renamed
// over it), sees the file as it is (its stamp did not move without a commit
// of SQLite's: no file was copied over it in place) and passes the check a
// fresh connection makes (the file is a database and can be read);
// otherwise a new one, which is then kept. A
// file that fails throws DbError exactly as opening it afresh does, and is
// tried again at the next call, so a file that appears later is picked up.
// A connection left inside a transaction that no unit of work owns is never
// handed out again. The process remembers the identity of the file it
// served at the path (FileIdentity.h): a file of another identity found
// there, by a fresh opening or when another connection wrote the file, is
// refused (DatabaseReplaced) before anything is written, and so is every
// later call for that path; a file that cannot tell (no identity: caught
// while being copied in) fails the call only (DatabaseInDoubt).
ConnectionPtr threadConnection(const std::string& path);

// The connection for a unit of work on `path` (threadConnection's), inside
// a transaction begun with BEGIN IMMEDIATE: the check is made under the write
// lock, so no other desk's commit comes between it and the unit's writes,
// and its commit is guarded (Connection::guardCommit): a file copied over in
// place while the unit ran has the unit rolled back, not written into. A
// file whose content was replaced under the kept connection (copied over in
// place: its stamp moved while SQLite saw no commit) is opened afresh. An
// older file not upgraded yet is given its upgrade first, if it can take it.
ConnectionPtr beginThreadUnit(const std::string& path);

// How long content in doubt is waited for (CopyWait, setCopyWait) is the
// guard's (FileGuard.h).

// The connection an object that has kept `held` for a while (a window's
// facade object, a record set) uses for its next statement: the connection
// of the unit of work open on this thread, if any; else, for a connection
// the thread keeps or kept, the thread's connection as threadConnection()
// checks it now -- `held` itself while it still serves the file, another when
// the file was replaced or renamed over meanwhile; any other connection as
// it is. Throws DbError as threadConnection() does.
ConnectionPtr checkedAgain(const ConnectionPtr& held);

// Whether a failure to reach the database is the first the desk meets of an
// outage of the club's server, which it tells in its own box; later ones of
// the same outage say only that the action was not done
// (server/ServerSession.h). A file's failures are told each time.
bool firstOfOutage(const DbError& error);

// Lets go of this thread's connection and of what the process remembers of
// the files it served: the next call opens the file afresh and takes it as
// it finds it. Objects still holding the connection keep it until they end.
// For tests and benchmarks that switch database files.
void releaseThreadConnection();

// Runs Connection::optimize() on this thread's connection, if it has one: at
// the end of a session, when the connection has seen the session's queries.
void optimizeThreadConnection() noexcept;

} // namespace tavik::db

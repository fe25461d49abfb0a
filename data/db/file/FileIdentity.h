#pragma once

#include "db/file/FileConnection.h"

#include <optional>
#include <string>

namespace tavik::db {

// Each club file's identity (db/schema.sql: file_identity): 32 hex digits
// made with the file, kept by its backups (they copy it) and by restores
// (the restored content takes the live file's, DatabaseCopy.h), and given to
// a file made before identities when a desk first opens it (LastingIds.h).
// A desk remembers the identity of the file it serves (ThreadConnection.h):
// another one behind its connection is another club's file put in place.
using FileIdentity = std::string;

// The file's identity as `connection` reads it now; none for a file not
// given one yet. Throws DbError.
std::optional<FileIdentity> fileIdentityOf(const FileConnection& connection);

// The statement that reads the identity (a row of the file's table), for a
// read that takes it along with others, and whether the schema SQLite holds
// for the connection has that table (a look-up in memory, no statement).
inline constexpr const char* IdentityQuery = "SELECT Identity FROM file_identity ORDER BY rowid LIMIT 1";
bool holdsIdentityTable(const FileConnection& connection);

// Inside a write transaction: gives the file an identity when it has none
// (and the table for it, which an older file lacks). Whether it gave one.
bool giveIdentityWithin(const FileConnection& connection);

// Inside a write transaction: the file's identity becomes `identity`,
// whatever it was.
void setIdentityWithin(const FileConnection& connection, const FileIdentity& identity);

} // namespace tavik::db

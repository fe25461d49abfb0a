#pragma once

#include "db/file/FileConnection.h"

#include <string>

namespace tavik::db {

// Copies a database file with SQLite's backup facility, so the copy is
// consistent even while other desks use the source. The copy is written to a
// new file beside the target (NewFiles.h) and put in its place, replacing
// the file of that name, only when complete; failing, it leaves nothing.
// Files left beside the database or the target by a desk killed while it
// made them are settled first (settleAbandonedFiles). Throws DbError.
void backupDatabase(const std::string& database, const std::string& target);

// Whether a file may replace the club's database: a database that passes
// SQLite's integrity check and holds every table and column of the schema
// this library ships. Throws DbError (BadBackup) saying what is wrong.
void verifyBackup(const std::string& backup);

// Replaces the database's content with a backup's in one consistent step.
// First the backup must pass verifyBackup(). A copy of the database as the
// backup's content replaces it is kept beside it, so that the restore can be
// undone by hand: taken under the same write lock as the replacement, it
// holds every unit the desks committed before, and the restored file every
// one after. It takes a dated name ("<database>.before-restore-
// 20100527-090503", "-2" ... after it when another file has the name),
// replacing nothing, once the content is replaced. The restored content
// keeps the database's identity (FileIdentity.h), so the desks serving it
// carry on, and each table's high-water mark is the larger of the
// database's and the backup's, so no ID either handed out is handed out
// again. Returns the kept copy's path (should the disk refuse its dated
// name, the scratch name it keeps until the next opening names it). Throws
// DbError (its operation
// "还原数据库", whichever step failed), leaving the database as it was and no
// file behind. A restore killed leaves its copy exactly when it replaced the
// content: the next opening, backup or restore names it (or removes it with
// the other scratch files); see settleAbandonedFiles().
std::string restoreDatabase(const std::string& backup, const std::string& database);

// Settles the files left beside the database by desks killed while they
// made them (NewFiles.h): each is removed, but for the copy kept by a
// restore killed after it replaced the content -- the file bears that
// restore's mark --, which takes its dated name. The database is read (one
// number of its header, through `database` or a connection opened to it)
// only when such a copy is found. Never throws.
void settleAbandonedFiles(const FileConnection& database) noexcept;
void settleAbandonedFiles(const std::string& database) noexcept;

} // namespace tavik::db

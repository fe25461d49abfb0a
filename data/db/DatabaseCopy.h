#pragma once

#include <string>

namespace tavik::db {

// Copies a database file with SQLite's backup facility, so the copy is
// consistent even while other desks use the source. The copy is written to a
// new file beside the target (NewFiles.h) and put in its place, replacing
// the file of that name, only when complete; failing, it leaves nothing.
// Files left beside the database or the target by a desk killed while it
// made them are removed first. Throws DbError.
void backupDatabase(const std::string& database, const std::string& target);

// Whether a file may replace the club's database: a database that passes
// SQLite's integrity check and holds every table and column of the schema
// this library ships. Throws DbError (BadBackup) saying what is wrong.
void verifyBackup(const std::string& backup);

// Replaces the database's content with a backup's in one consistent step.
// First the backup must pass verifyBackup(), and the database as it stands
// is copied to a dated file beside it ("<database>.before-restore-
// 20100527-090503", "-2" ... after it when another file has the name), which
// is kept so that the restore can be undone by hand: it takes its name,
// replacing nothing, just before the content is replaced. The restored
// content keeps the database's identity (FileIdentity.h), so the desks
// serving it carry on, and each table's high-water mark is the larger of
// the database's and the backup's, so no ID either handed out is handed out
// again. Returns the dated file's path. Throws DbError (its operation
// "还原数据库"), leaving the database as it was and no file behind.
std::string restoreDatabase(const std::string& backup, const std::string& database);

} // namespace tavik::db

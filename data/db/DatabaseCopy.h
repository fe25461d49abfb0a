#pragma once

#include <functional>
#include <string>

namespace tavik::db {

// A new empty file beside `target` ("<target>.part-" and twelve random
// letters and digits), under a name no one else can have chosen first,
// created as createExclusive() creates (never through a planted link,
// readable as newFileMode() says); a name taken meanwhile is passed over for
// another. It is handed back open (the caller closes the descriptor and
// renames or removes the file). Throws DbError naming `operation`. Backups
// and every file the program writes are written through one.
struct NewFile {
    int descriptor = -1;
    std::string path;
};
NewFile createFileBeside(const std::string& target, const std::string& operation);

// For tests: the part of new files' names after ".part-" comes from `names`
// (an empty function: from the random source again), so that a test can
// plant something under a name before it is chosen.
void steerNewFileNames(std::function<std::string()> names);

// Copies a database file with SQLite's backup facility, so the copy is
// consistent even while other desks use the source. The copy is written to a
// new file beside the target (readable as newFileMode() says) and put in its
// place only when complete. Throws DbError.
void backupDatabase(const std::string& database, const std::string& target);

// Whether a file may replace the club's database: a database that passes
// SQLite's integrity check and holds every table and column of the schema
// this library ships. Throws DbError (BadBackup) saying what is wrong.
void verifyBackup(const std::string& backup);

// Replaces the database's content with a backup's in one consistent step.
// First the backup must pass verifyBackup(), and the database as it stands
// is copied to a dated file beside it ("<database>.before-restore-
// 20100527-090503"), which is kept so that the restore can be undone by hand.
// The restored content keeps the database's identity (FileIdentity.h), so
// the desks serving it carry on, and each table's high-water mark is the
// larger of the database's and the backup's, so no ID either handed out is
// handed out again. Returns the dated file's path. Throws DbError, leaving
// the database as it was.
std::string restoreDatabase(const std::string& backup, const std::string& database);

} // namespace tavik::db

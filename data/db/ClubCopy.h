#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tavik::db {

// A club's data moved whole from one database to another, of either engine:
// tavik-copydb, and the server's backups.

// What a copy moved of one table: its name as the schema spells it, and its rows.
struct TableCopied {
    std::string table;
    std::int64_t rows = 0;
};
using CopyProgress = std::function<void(const TableCopied&)>;

// Copies the club at `source` (a file, or a server's connection) into a new
// club at `target`, which must be empty: a file that is not there yet
// (made whole beside its name and put there, as tavik-createdb makes one)
// or a database on a server that holds no tables (given the club's schema
// and functions first). Every table of the schema, each in its key order;
// each identity's next ID is set above both the highest ID copied and the
// source's own mark, so no ID the source handed out is handed out again.
// The source is read as one consistent state (one read transaction), the
// target written in one transaction: a copy that fails leaves nothing.
// `copied` hears of each table as it is done.
//
// Nothing is lost on the way: a text or blob a server's column cannot hold
// as it is ('12.3元' or '' in an amount, text that is not UTF-8, a blob)
// goes there as what the library reads of it, its bytes kept beside and put
// back into a file copied or backed up from the server (server/KeptValues.h);
// a value no row ID can name there (in a table without one, or in the ID
// itself) or a fraction in a whole-number column refuses the copy, the
// error naming each table, column and row. Throws DbError.
void copyClub(const std::string& source, const std::string& target, const CopyProgress& copied = {});

// A backup of the club on the server at `location`: one consistent state
// (REPEATABLE READ READ ONLY transactions in one snapshot, its tables read
// by several sessions at once) while desks work, written into
// a club file made from the schema beside `target` and put there whole,
// replacing the file of that name. Throws DbError (operation "备份数据库").
void backupServerClub(const std::string& location, const std::string& target);

// Puts the club of the backup file `backup` (a club file as backupClub()
// writes one; verifyBackup() refuses anything else, saying why) in place of
// the club on the server at `location`, as one step: its rows loaded into
// tables beside the club's while desks work, then, under the club's lock,
// the club's tables moved aside into a schema kept as what was replaced and
// the loaded ones put in their place (server/ServerRestore.h). Desks wait
// for the swap only, and serve the restored data at their next action. No
// ID the server or the file handed out is handed out again. The server's
// identity (file_identity) stays its own. Everything or nothing: a restore
// that fails leaves the club as it was and nothing of the load. `loaded`
// hears of each table as it is loaded. Returns the replaced schema's name
// (replaced_<yyyymmdd_hhmmss>). Throws DbError (operation "还原数据库").
std::string restoreServerClub(const std::string& backup, const std::string& location,
                              const CopyProgress& loaded = {});

// A restore of the backup file `backup` over the club at `database`, of
// either engine: the file's in place page by page, keeping a copy of what it
// replaced beside it (DatabaseCopy.h: restoreDatabase), the server's as
// restoreServerClub(). Returns where what was replaced is kept: the copy's
// path, or the server's schema.
std::string restoreClub(const std::string& backup, const std::string& database);

// A backup of the club at `database`, of either engine, into the file
// `target`: the file's by SQLite's backup (DatabaseCopy.h), the server's
// as backupServerClub().
void backupClub(const std::string& database, const std::string& target);

} // namespace tavik::db

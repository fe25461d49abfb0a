#pragma once

#include "db/file/FileConnection.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavik::db {

// IDs that are never handed out again.
//
// Every ID of the shipped schema is AUTOINCREMENT: SQLite gives a new row an
// ID above any the table ever held (kept in sqlite_sequence), where a plain
// INTEGER PRIMARY KEY takes the largest ID present plus one, so a row added
// after the newest row was removed would take its ID, and a list filled
// before would act on a row its clerk never saw. Files made before hold
// the same tables without the word; they are upgraded when a thread opens
// them, or as soon as they can take it (DESIGN section 1).

// The tables of the file whose IDs the shipped schema keeps from reuse and
// the file does not (yet), as SQLite reads the file's schema now.
std::vector<std::string> tablesReusingIds(const FileConnection& connection);

// Each table's high-water mark: the table's name, and the largest ID it ever
// handed out as far as the file tells, the larger of its sqlite_sequence
// entry and its highest ID present (all a file not yet upgraded can tell).
using HighWaterMarks = std::vector<std::pair<std::string, std::int64_t>>;
HighWaterMarks highWaterMarksOf(const FileConnection& connection);
// Inside a write transaction: each table's high-water mark raised to the one
// given, where it is lower (a restore keeps the live file's: no ID it handed
// out is handed out again).
void raiseHighWaterMarksWithin(FileConnection& connection, const HighWaterMarks& marks);

// A table's mark of the IDs handed out that lay below its highest ID, and
// that ID, which it was raised to.
struct RaisedMark {
    std::string table;
    std::int64_t was = 0, now = 0;
};
// Each table's mark raised to its highest ID where it lies below (content
// put in place by a copy of a file whose mark lagged: SQLite takes it, but
// a row removed from its end would have its ID handed out again), in one
// short transaction of the connection, everything read again under its
// write lock. Waits for another desk's lock at most `wait`. What was
// raised; nothing when nothing lay below or the file cannot take it now.
// Never throws.
std::vector<RaisedMark>
raiseLowIdMarks(FileConnection& connection,
                std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

// What the upgrade of an older file came to.
enum class FileUpgrade {
    Made,    // this call upgraded the file
    Current, // nothing left that it can do: the file is current, or another desk upgraded it
    NotNow,  // the file cannot take it now (read only, locked, the disk full): tried again later
};

// Gives a file made before what files are made with now, in one short
// transaction of its own connection: its identity (FileIdentity.h), and the
// tables' IDs their AUTOINCREMENT with each table's high-water mark its
// largest ID present (the most a file that kept none can tell). The tables'
// stored statements are rewritten in place (no row moves, every index and
// trigger stays), which takes milliseconds whatever the rows. Waits for
// another desk's lock at most `wait`; a desk that finds another desk did it
// meanwhile writes nothing. A file that has both is not written to (one
// read of the schema SQLite holds, and of the identity). Never throws.
FileUpgrade upgradeOlderFile(const FileConnection& connection,
                             std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

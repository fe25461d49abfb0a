#pragma once

#include "db/Connection.h"

#include <chrono>
#include <string>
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
// them (DESIGN section 1).

// The tables of the file whose IDs the shipped schema keeps from reuse and
// the file does not (yet), as SQLite reads the file's schema now.
std::vector<std::string> tablesReusingIds(const Connection& connection);

// Gives a file made before the tables' IDs their AUTOINCREMENT, each table's
// high-water mark its largest ID present (the most a file that kept none
// can tell), in one transaction of its own connection: the tables' stored
// statements are rewritten in place (no row moves, every index and trigger
// stays), which takes milliseconds whatever the rows. Waits for another
// desk's lock at most `wait`; a file that cannot take it now (read only,
// locked) is left as it is and tried again at the next opening, and a desk
// that finds another desk did it meanwhile writes nothing. Whether this call
// upgraded the file. Never throws.
bool upgradeToLastingIds(const Connection& connection,
                         std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

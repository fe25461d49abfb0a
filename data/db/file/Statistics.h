#pragma once

#include "db/file/FileConnection.h"

#include <chrono>

namespace tavik::db {

// Gathers the query planner's statistics for every table that holds rows
// and has indexes but no statistics yet (ANALYZE, each index's analysis
// bounded to 400 rows, so a table of millions takes milliseconds). Without
// them SQLite guesses, and on a large file it may read a whole table where
// an index names a few rows (the open charge lines). Run when a file is
// created, restored, or opened afresh; a file with statistics for each such
// table is not written to. Waits for another desk's lock at most `wait`;
// a file that cannot take them now (read only, locked) is left as it is and
// tried at the next opening. Never throws.
void gatherMissingStatistics(FileConnection& connection,
                             std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

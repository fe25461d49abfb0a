#pragma once

#include "db/Connection.h"

#include <chrono>
#include <string>
#include <vector>

namespace tavik::db {

// Indexes the shipped schema gained after files were first made from it:
// the statements of db/schema.sql that create them (compiled in), each as
// CREATE INDEX IF NOT EXISTS.
const std::vector<std::string>& laterIndexes();

// Gives an existing file the later indexes it lacks, so its queries are as
// fast as a new file's. A file that has them is not written to. Waits for
// another desk's lock at most `wait`; a file that cannot take them now (read
// only, locked, an older table) is left as it is and tried at the next
// opening. Never throws.
void addLaterIndexes(Connection& connection,
                     std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

#pragma once

#include "db/Connection.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::db {

// Tables and indexes the shipped schema gained after files were first made
// from it: the statements of db/schema.sql that create them (compiled in),
// each with IF NOT EXISTS.
const std::vector<std::string>& laterIndexes();
// Whether a table is one of them: a file (an older backup) may lack it.
bool isLaterTable(std::string_view table);
// The statement creating a later table, with IF NOT EXISTS ("" for another name).
std::string laterTableStatement(std::string_view table);

// Gives an existing file the later tables and indexes it lacks, so its queries are as
// fast as a new file's. A file that has them is not written to. Waits for
// another desk's lock at most `wait`; a file that cannot take them now (read
// only, locked, an older table) is left as it is and tried at the next
// opening. Never throws.
void addLaterIndexes(Connection& connection,
                     std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

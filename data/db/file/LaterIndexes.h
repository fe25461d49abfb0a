#pragma once

#include "db/file/FileConnection.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::db {

// Tables the shipped schema gained after files were first made from it: the
// statements that create them (db/schema.sql, compiled in), each with IF NOT
// EXISTS.
const std::vector<std::string>& laterTables();
// Whether a table is one of them: a file (an older backup) may lack it.
bool isLaterTable(std::string_view table);
// Gives the file one of the later tables, inside the caller's transaction,
// when it lacks it (nothing when it has it): for a unit of work that needs
// the table on a file that could not take it when it was opened (locked, or
// in a folder that takes no journal, which the failure then says). Throws
// DbError naming `operation`. A server's database has every table from its
// making: nothing to do there.
void addLaterTable(const Connection& connection, std::string_view table, const std::string& operation);

// Gives an existing file the later tables and every index of the schema it
// lacks (an older file the later ones, a server's backup all of them), so
// its queries are as fast as a new file's. A file that has them is not
// written to. Waits for
// another desk's lock at most `wait`; a file that cannot take them now (read
// only, locked, an older table) is left as it is and tried at the next
// opening. Never throws.
void addLaterIndexes(FileConnection& connection,
                     std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;

} // namespace tavik::db

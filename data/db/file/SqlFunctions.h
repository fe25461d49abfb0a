#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace tavik::db {

// Functions the library's statements may use on every connection:
//   is_number(x)        1 when x is a number or text that reads wholly as one, else 0
//   exact_sum(x)        the group's amounts that read as one added exactly
//                       (DecimalSum), rounded once to the fen, as text ("0.01",
//                       "1000000123456790.51"); a line whose amount is no number
//                       ("12.3元"), empty or NULL is never counted, not as 0
//                       either. NULL for a group of no rows.
//   exact_sum(x, y)     the same for x less y, row by row; a row whose x or y
//                       cannot be read counts for neither
//   unrounded_sum(x)    exact_sum(x) with every digit of the sum ("1.005"):
//                       for a total over groups, which adds them exactly and
//                       rounds once
//   unread_lines(x)     how many of the group's lines exact_sum(x) left out (0
//   unread_lines(x, y)  when none); the windows say them beside the sum
// Each is a plain aggregate (a sum of decimals, a count of the values that
// are none), so another engine can have its own twin of it.
//   balance_moved(b, f) the stored balance b read as an amount (rounded once to
//                       the fen) with f fen added, as a REAL; a b that is no
//                       amount fails the statement with SQLITE_MISMATCH, a sum
//                       beyond Money::MaxFen with SQLITE_RANGE
//   DATEPART(part, d)   year, month or day of a date (see DatePart.h)
// An amount is read as the text it spells: a REAL as the lists write it
// (formatNumber), a TEXT as itself, a BLOB as the text of its bytes.
void registerSqlFunctions(sqlite3* db);

} // namespace tavik::db

#pragma once

#include <string_view>

struct sqlite3;

namespace tavik::db {

// What exact_sum gives a group holding a value that is no number, followed
// by that value (its first 32 characters).
inline constexpr std::string_view UnreadAmount = "无法读取：";

// Functions the library's statements may use on every connection:
//   is_number(x)        1 when x is a number or text that reads wholly as one, else 0
//   exact_sum(x)        the group's amounts added exactly (DecimalSum), rounded
//                       once to the fen, as text ("0.01", "1000000123456790.51");
//                       NULL for a group with no amount (NULLs and empty texts);
//                       UnreadAmount and the value for a group holding a value
//                       that is no number ("12.3元"), which no sum can count
//   exact_sum(x, y)     the same for x less y, row by row; a row lacking either
//                       is left out, as x - y is NULL in SQL
//   DATEPART(part, d)   year, month or day of a date (see DatePart.h)
void registerSqlFunctions(sqlite3* db);

} // namespace tavik::db

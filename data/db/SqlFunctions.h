#pragma once

struct sqlite3;

namespace tavik::db {

// Functions the library's statements may use on every connection:
//   is_number(x)        1 when x is a number or text that reads wholly as one, else 0
//   DATEPART(part, d)   year, month or day of a date (see DatePart.h)
void registerSqlFunctions(sqlite3* db);

} // namespace tavik::db

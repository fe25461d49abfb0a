#pragma once

struct sqlite3;

namespace tavik::db {

// The statistics windows group and filter income by DATEPART(part, date),
// part 'yyyy' (year), 'm' (month) or 'd' (day of the month). The date is a
// stored date, any date form an operator types, or a year given alone
// ("2010", or the number 2010), which has a year and no month or day.
// Anything else, and a part the date lacks, gives NULL; an unknown part
// fails the statement.
//
// Makes DATEPART(part, date) available to the statements of a connection.
void registerDatePart(sqlite3* db);

} // namespace tavik::db

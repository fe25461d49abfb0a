#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

namespace tavik::db {

// What a sum says after its figure of the lines it could not read as an
// amount: "（另有 3 行金额无法读取，未计入）"; nothing for none. Every total
// of the program says it in these words.
std::string unreadNote(std::int64_t lines);

// A sum's text taken apart: its figure and the lines its note says it left
// out ("925710（另有 1 行金额无法读取，未计入）": "925710" and 1). A text
// without the note is all figure.
struct SumText {
    std::string_view figure;
    std::int64_t unread = 0;
};
SumText sumTextOf(std::string_view text);

// Functions the library's statements may use on every connection:
//   is_number(x)        1 when x is a number or text that reads wholly as one, else 0
//   exact_sum(x)        the group's amounts added exactly (DecimalSum), rounded
//                       once to the fen, as text ("0.01", "1000000123456790.51"),
//                       followed by unreadNote of the lines whose amount is no
//                       number ("12.3元"), empty or NULL: those are never
//                       counted, the others always. NULL for a group of no rows.
//   exact_sum(x, y)     the same for x less y, row by row; a row whose x or y
//                       cannot be read is one line left out
//   unrounded_sum(x)    exact_sum(x) with every digit of the sum ("1.005"):
//                       for a total over groups, which adds them exactly and
//                       rounds once
//   DATEPART(part, d)   year, month or day of a date (see DatePart.h)
// An amount is read as the text it spells: a REAL as the lists write it
// (formatNumber), a TEXT as itself, a BLOB as the text of its bytes.
void registerSqlFunctions(sqlite3* db);

} // namespace tavik::db

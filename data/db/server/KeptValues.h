#pragma once

#include "db/Statement.h"
#include "db/server/ServerCopy.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tavik::db::server {

// Values an older file holds that the server's columns cannot hold as they
// are: text in a number column ('12.3元', '', '  '), a blob anywhere, text
// that is not UTF-8 or holds a NUL. A copy of the club onto a server keeps
// each one's bytes in the table tavik_kept (table, column, row ID, bytes,
// whether a blob), while the column holds what the library's rules read of
// it (liveValue): sums, balances and comparisons on the server need no look
// at the kept bytes, and a club without such values pays nothing.
//
// The bytes come back where the column still holds what was put there: a
// trigger on each column that keeps any (tavik_kept_<column>, made with the
// first) retires a row's kept value when a desk sets that column. A copy or
// backup from the server puts them back into the file byte for byte; a
// library statement whose result carries the table's key reads them in
// place of the column's value (ServerConnection), as the file reads them.

// Whether a column of that kind needs the value kept beside it: one it
// cannot hold as it is, or a blob (which the server's columns hold as text
// or not at all).
bool needsKeeping(ColumnKind kind, const Cell& value);

// What the column holds of a kept value: in a number column, the amount
// its text reads as by the one rule of amounts (a plain decimal with ASCII
// blanks around it, as a blob's bytes are read too), else NULL, which the
// sums count as a line left out and the balances refuse, as they do the
// text; in a text column, the text with each byte that starts no UTF-8
// character, and NUL, as U+FFFD (what a window shows of such bytes on the
// file); in a whole-number column, NULL. `storage` holds a text returned.
Cell liveValue(ColumnKind kind, const Cell& value, std::string& storage);

// Whether the text is UTF-8 without NUL, as a server's text holds it.
bool validUtf8(std::string_view text);

// One value kept: its bytes and whether they were a blob.
struct KeptValue {
    std::string bytes;
    bool blob = false;
};
// By table and column (lower case) and row ID.
using KeptValues = std::map<std::tuple<std::string, std::string, std::int64_t>, KeptValue>;

// The kept values of the tables named, of the rows named (all when none
// is): one statement. With no table named, those of every table, and none
// on a server whose club has no tavik_kept (made before there was one).
// Throws DbError naming `operation`.
KeptValues keptValues(const ServerConnection& connection, const std::vector<std::string>& tables,
                      const std::vector<std::int64_t>& rows, const std::string& operation);

// Keeps the values of one table, each by its column, row ID and the value
// as the file held it, inside the session's transaction: one COPY into
// tavik_kept, and the trigger that retires them on each column named.
struct ValueToKeep {
    std::string column; // lower case
    std::int64_t row = 0;
    std::string bytes;
    bool blob = false;
};
void keepValues(const ServerConnection& connection, const std::string& table, const std::string& key,
                const std::vector<ValueToKeep>& values, const std::string& operation);

} // namespace tavik::db::server

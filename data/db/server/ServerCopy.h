#pragma once

#include "db/Statement.h"
#include "db/server/ServerConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavik::db::server {

// Rows in and out of the server's tables by COPY (text format), which moves
// a club's tables many times faster than a statement per row.

// How a column of the server keeps its values.
enum class ColumnKind { Integer, Real, Text };

// One column of a table of the club's schema on the server: its name (lower
// case) and kind.
struct ServerColumn {
    std::string name;
    ColumnKind kind;
};
// The columns of `table` in the session's schema, in their order. Throws DbError.
std::vector<ServerColumn> serverColumns(const ServerConnection& connection, const std::string& table,
                                        const std::string& operation);

// Whether a column of that kind holds the value as it is, so that it comes
// back the same: a whole number in a whole-number column, a number in a
// number column, text of UTF-8 without NUL in a text column (a number there
// is kept as its text).
bool holds(ColumnKind kind, const Cell& value);

// COPY table (columns) FROM STDIN, row by row, inside the session's
// transaction. Rows are sent in blocks; a failure of the server is thrown
// (DbError naming `operation`) by the row that meets it or by finish().
class CopyIn {
public:
    CopyIn(const ServerConnection& connection, const std::string& table,
           const std::vector<ServerColumn>& columns, std::string operation);
    ~CopyIn();
    CopyIn(const CopyIn&) = delete;
    CopyIn& operator=(const CopyIn&) = delete;

    // One row, its values in the columns' order; each must be one the
    // column holds().
    void row(std::span<const Cell> values);
    // Ends the copy: the rows it stored.
    std::int64_t finish();

private:
    void flush();
    const ServerConnection& connection_;
    std::string operation_;
    std::string buffer_;
    bool open_ = false;
};

// COPY (select) TO STDOUT: each row given to `row` as the columns' kinds
// read it (a value's text valid during the call). Throws DbError naming
// `operation`.
void copyOut(const ServerConnection& connection, const std::string& select,
             const std::vector<ColumnKind>& kinds, const std::function<void(std::span<const Cell>)>& row,
             const std::string& operation);

// Runs one statement with `values` for its markers, as text; its answer.
// Throws DbError naming `operation`.
using Answer = std::unique_ptr<pg_result, void (*)(pg_result*)>;
Answer runWithValues(const ServerConnection& connection, const std::string& sql,
                     const std::vector<std::string>& values, const std::string& operation);

// Runs `sql`, one statement or several, with no values; the last one's
// answer. Throws DbError naming `operation`.
Answer runStatements(const ServerConnection& connection, const std::string& sql,
                     const std::string& operation);

// The largest ID the identity of `table`'s `key` handed out (0 for none).
std::int64_t identityMark(const ServerConnection& connection, const std::string& table,
                          const std::string& key, const std::string& operation);
// Sets that identity so that the next ID it hands out is above `mark`.
void setIdentityMark(const ServerConnection& connection, const std::string& table, const std::string& key,
                     std::int64_t mark, const std::string& operation);

} // namespace tavik::db::server

#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The PostgreSQL server's dialect of the library's SQL: pure functions from
// the statements as the file's engine (SQLite) takes them to the text the
// server takes, with the same results (docs/DESIGN.md, section 1).
namespace tavik::db::server {

// ---------------------------------------------------------------- tokens

// SQL text cut into the pieces the translators read, in one pass by
// SQLite's lexical rules (its comments, quotes and markers).
struct SqlToken {
    enum class Kind {
        Blank,   // blanks, line breaks
        Comment, // -- to the end of the line, /* … */
        Word,    // a name or a key word: SELECT, ys, exact_sum
        Quoted,  // a quoted name: "YSID", [YSID], `YSID`
        String,  // a string literal, quotes and all: 'a''b', X'00'
        Number,  // 12, 1.5, .5, 1e3, 0x1F
        Marker,  // a parameter marker: ?, ?3, :name, @name, $name
        Symbol,  // an operator or punctuation: ( ) , ; . = <> || …
    };
    Kind kind;
    std::string_view text;

    bool significant() const { return kind != Kind::Blank && kind != Kind::Comment; }
    // A word or symbol spelled `spelling`, ASCII case aside.
    bool is(std::string_view spelling) const;
};

// The tokens of `sql`, covering it whole. Throws std::runtime_error for
// text no statement can hold: a quote or comment left open.
std::vector<SqlToken> sqlTokens(std::string_view sql);

// A quoted name's name: the quotes taken off, doubled quotes made one.
std::string unquotedName(const SqlToken& quoted);

// Whether PostgreSQL reserves a word (in lower case: it folds a name
// written without quotes so, toLowerAscii), so that a name spelled so must
// be quoted there.
bool reservedOnServer(std::string_view folded);

// ---------------------------------------------------------------- statements

// The identity keys of the club's tables (ServerSchema.h builds them from
// the schema), names in lower case.
struct KeyColumns {
    // Each table with an identity key, and that key.
    std::map<std::string, std::string, std::less<>> keys;
    // The names that only ever name an identity key in any table: a column
    // of that name is never NULL.
    std::set<std::string, std::less<>> neverNull;
};

// One statement of the library (or a window's query) as the server takes
// it, results and all:
//   * markers outside literals, names and comments: ? is $n (numbered as
//     SQLite numbers them: one past the largest so far), ?N is $N;
//   * quoted names ("YSID", [YSID], `YSID`) lower case, as the schema names
//     them; rowid is ctid;
//   * LIKE is ILIKE (SQLite's LIKE ignores ASCII case); == is =; x IS y and
//     x IS NOT y, y no NULL, TRUE or FALSE, are IS [NOT] DISTINCT FROM;
//   * x COLLATE NOCASE is CAST(x AS citext) (a citext compared with a text
//     compares as citext, server-functions.sql);
//   * CAST(x AS INTEGER|INT) is bigint, REAL|FLOAT|DOUBLE double precision,
//     BLOB bytea;
//   * LIMIT -1 (any negative limit) is LIMIT ALL;
//   * every ORDER BY term not an identity key takes SQLite's place for
//     NULLs: NULLS FIRST ascending, NULLS LAST descending (the server's
//     indexes are built so, ServerSchema.h, and serve the same orders);
//   * date(), datetime(), time() are tavik_date() … (PostgreSQL reads
//     date('…') as a cast); round(x) is round(x, 0) (PostgreSQL's own
//     round(double) halves to even);
//   * exact_sum(x[, y]), unrounded_sum(x) and unread_lines(x[, y]) are
//     written over PostgreSQL's own sum and count of tavik_amount(x) (the
//     aggregates of those names give the same, slower);
//   * INSERT INTO a table with an identity key gets RETURNING <key>, the
//     new rows' IDs in the order inserted (one row: the statement's
//     last_insert_rowid); INSERT OR IGNORE gets ON CONFLICT DO NOTHING;
//   * BEGIN IMMEDIATE|EXCLUSIVE|DEFERRED is BEGIN.
// Comments become blanks. Everything else is left as written: a construct
// the server lacks fails when the server prepares it, except those it
// would take with another meaning, which throw std::invalid_argument here
// (INSERT OR REPLACE, a collation but NOCASE, LIMIT a, b).
// Several statements (separated by ;) are each translated, markers
// numbered afresh in each.
std::string serverStatement(std::string_view sqliteText, const KeyColumns& keys);

// A statement in the server's words reading every column of one table
// (SELECT * FROM table [WHERE|ORDER|GROUP|LIMIT …]) with the columns named
// that `columnsOf` gives the table, in their order; any other statement, or
// a table it gives none for, as it is. The server checks that a statement it
// keeps prepared still answers the columns it first did: one reading `*`
// would fail once another desk's newer program added a column to the table
// (a file's engine prepares it again instead).
std::string columnsSpelledOut(std::string_view serverText,
                              const std::function<std::vector<std::string>(const std::string&)>& columnsOf);

} // namespace tavik::db::server

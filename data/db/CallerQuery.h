#pragma once

#include "db/Command.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Value.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::db {

// Whether a column holds secrets (operator passwords, card passwords): they
// are stored hashed and never read back by anyone outside the library.
bool isSecretColumn(std::string_view table, std::string_view column);

// The rules a statement written by a caller -- a window's query, the generic
// query of ExecuteSql -- runs under. While one is open on a connection:
//   * the text must be one read-only SELECT that reads only the named tables
//     of the database (no system table, no other database) and calls only
//     the SQL functions windows need;
//   * a secret column reads as NULL, whatever expression holds it;
//   * the statement may run for limits().time and return limits().rows rows,
//     and make no value (a text, a group_concat, a recursive query's column)
//     longer than ValueLength bytes; past any of these it stops with DbError
//     (QueryTooLarge), so a query's memory stays bounded too.
// Open it before preparing the caller's statement and keep it open until the
// statement's last row is read: each engine holds the statement to the rules
// while it is open (CallerRules), the file's when it prepares a statement and
// again whenever it prepares it anew after a change of the schema, the
// server's in a read-only transaction of the query's own. For the same reason
// a caller's statement is never kept for reuse, and no library statement runs
// on the connection while a CallerQuery is open (Command::cached refuses to).
class CallerRules;
class CallerQuery {
public:
    struct Limits {
        std::chrono::milliseconds time;
        std::int64_t rows;
    };
    static constexpr Limits DefaultLimits{std::chrono::seconds(10), 200'000};
    // Far above any value the club stores (a remark, a name), far below what
    // would make a desk's memory run out.
    static constexpr int ValueLength = 1'000'000;
    // Process-wide; tests shorten them.
    static Limits limits();
    static void setLimits(Limits limits);

    CallerQuery(const Connection& connection, std::vector<std::string> tables, std::string operation);
    ~CallerQuery();
    CallerQuery(const CallerQuery&) = delete;
    CallerQuery& operator=(const CallerQuery&) = delete;

    // The caller's text prepared and bound; DbError (BadQuery) says what is refused.
    Command prepare(std::string_view sql, const Params& params);
    // Counts one row read; DbError (QueryTooLarge) past the cap.
    void countRow();
    // Runs the reading of rows, turning the stop of a statement that ran out
    // of time into the caller's error.
    template <class Read> auto read(Read&& readRows) -> decltype(readRows()) {
        try {
            return readRows();
        } catch (const DbError& error) {
            rethrow(error);
        }
    }

private:
    [[noreturn]] void rethrow(const DbError& error) const;

    const Connection& connection_;
    std::string operation_;
    Limits limits_;
    std::unique_ptr<CallerRules> rules_;
    std::int64_t rows_ = 0;
};

// How one engine holds a caller's statement to CallerQuery's rules, from
// its making (the rules in force) to its end (the connection as it was).
class CallerRules {
public:
    virtual ~CallerRules() = default;
    // The text to prepare for the caller's; throws DbError (BadQuery) for
    // one refused by its text alone.
    virtual std::string text(std::string_view sql) = 0;
    // Why the statement prepared from text() is refused, "" when it is not;
    // `prepared` null when preparing it failed.
    virtual std::string refusal(const Command* prepared) = 0;
    // Whether the statement failing with `error` was stopped for its time.
    virtual bool timedOut(const DbError& error) const = 0;
};

// The functions a caller's statement may call: what window queries use.
bool isAllowedFunction(std::string_view name);

} // namespace tavik::db

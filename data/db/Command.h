#pragma once

#include "db/Connection.h"
#include "db/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavik::db {

class RecordSet;

// One prepared statement with `?` markers and the values bound to them.
class Command {
public:
    // `operation` names what the statement does, for the error a failure throws.
    // The statement is prepared for this command alone: the form for a
    // caller's text (see CallerQuery) and for text made up on the spot.
    Command(const Connection& connection, std::string_view sql, std::string operation = "执行语句");
    // A fixed statement of the library: taken from the connection's statement
    // cache (prepared on its first use) and given back, reset, when the
    // command ends. Never for a caller's text. Refused (std::logic_error)
    // while a caller statement is open on the connection.
    static Command cached(const Connection& connection, std::string_view sql,
                          std::string operation = "执行语句");
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    Command(Command&& other) noexcept;

    Command& bind(const Params& params);
    Command& bind(int index, const Value& value); // index counts from 1

    // Runs a statement that returns no rows; the number of rows it changed.
    std::int64_t execute();
    // Runs a write whose answer the caller does not read (no rows, no
    // count). On a server, inside a unit whose beginning has gone, it goes
    // with the unit's next statement, ahead of it in one round trip, and its
    // failure fails that statement (and so the unit); elsewhere it runs now.
    void executeUnread();
    // Steps a statement that returns rows.
    RecordSet open();

    bool isReadOnly() const;
    // True when the text held exactly one statement (nothing but blanks and ';' after it).
    bool isSingleStatement() const { return single_; }
    Statement& statement() const { return *stmt_; }
    const Connection& connection() const { return *connection_; }
    const std::string& operation() const { return operation_; }

    [[noreturn]] void fail() const;

private:
    struct Unprepared {};
    Command(Unprepared, const Connection& connection, std::string operation) noexcept;
    void prepare(std::string_view sql, bool kept);

    const Connection* connection_;
    Statement* stmt_ = nullptr;
    std::unique_ptr<Statement> own_;        // a statement not kept in the cache
    StatementCache::Entry* kept_ = nullptr; // the cache entry lent, for a cached statement
    std::string operation_;
    bool single_ = true;
};

// A table or column name as an SQL identifier: in double quotes, a quote
// inside doubled.
std::string quoteIdentifier(std::string_view name);

} // namespace tavik::db

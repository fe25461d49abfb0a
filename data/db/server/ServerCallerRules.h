#pragma once

#include "db/CallerQuery.h"
#include "db/server/Dialect.h"

namespace tavik::db {

class ServerConnection;

// The server's hold on a caller's statement. The server has no authorizer,
// so the rules are read from the statement itself:
//   * its text as the server reads it (the translated statement, cut into
//     tokens as the server cuts them: text the server would cut otherwise --
//     $ quotes, E'' and U& forms -- is refused): every name called as a
//     function must be an allowed one however it is spelled (quoted, with a
//     schema), no name may be a system catalogue's (pg_…) or a schema's,
//     and nothing but one SELECT may be written;
//   * its plan (EXPLAIN VERBOSE of the very plan it runs, a generic plan for
//     the query's transaction): every table read is a named table of the
//     club's schema, views and WITH clauses looked through;
//   * a table holding a secret column is read through a WITH clause of its
//     name put before the caller's, which reads the column as NULL: every
//     unqualified mention of the table -- in a subquery, a WITH clause, a
//     whole row -- reads that, and a qualified one is refused above;
//   * the statement runs in a READ ONLY transaction of its own (a
//     savepoint inside a unit's), with statement_timeout for its time, rolled
//     back in the round trip that runs it (or when the CallerQuery closes,
//     if it never ran): no lock outlasts it.
// Values are held to the server's own limit (1 GB) and the time limit; a
// value bound to the query is held to CallerQuery::ValueLength.
class ServerCallerRules final : public CallerRules {
public:
    ServerCallerRules(const Connection& connection, std::vector<std::string> tables, std::string operation,
                      std::chrono::milliseconds time);
    ~ServerCallerRules() override;

    std::string text(std::string_view sql) override;
    std::string refusal(const Command* prepared) override;
    bool timedOut(const DbError& error) const override;

private:
    std::string secretsHidden(std::string_view sql) const;
    std::string tableOutside(const std::vector<server::SqlToken>& tokens,
                             const std::vector<std::size_t>& match) const;

    const ServerConnection& connection_;
    std::vector<std::string> tables_;
    std::string operation_;
    std::string outsideTable_; // tableOutside() of the statement text() gave
};

} // namespace tavik::db

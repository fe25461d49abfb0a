#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tavik::db {

// One session with a PostgreSQL server holding the club's database: the
// engine of a club whose desks run on several computers. The location is a
// libpq connection (a postgresql:// URI or key=value words); the password
// lives in libpq's password or service file, never in the program.
//
// Each session sets what the library relies on itself: UTF8 text, ISO
// dates, the club's schema first on the search path, and timeouts so that
// no action waits on a lost server past ServerAnswerWait and a desk switched
// off mid-unit holds nothing past AbandonedUnitWait.
//
// A unit of work begins with the club's lock (a transaction-level advisory
// lock): units run one after another, as on the file, so every state a unit
// re-reads inside itself stays as read until it commits, while readers go
// on. A standby or read-only server is refused when the session opens.
class ServerConnection final : public Connection {
public:
    // Throws DbError when the server cannot be reached, refuses the login,
    // is a standby or read-only, or holds no club database.
    explicit ServerConnection(const std::string& location, Mode mode = Mode::ReadWrite);
    ~ServerConnection() override;

    Engine engine() const override { return Engine::Server; }
    pg_conn* handle() const { return conn_; }

    std::unique_ptr<Statement> prepare(std::string_view sql, bool kept,
                                       const std::string& operation) const override;
    DbError statementError(const std::string& operation) const override;
    void exec(const std::string& sql) override;
    std::int64_t lastInsertId() const override { return lastInsertId_; }
    bool inTransaction() const override;
    bool readOnly() const override { return readOnly_; }
    bool isRowKey(const std::string& table, const std::string& column) const override;
    // Begins the unit at once, its lock held on return.
    void beginUnitInTurn() override;
    // Begins the unit with its first statement: the transaction, its lock
    // wait and the club's lock go in the round trip that statement takes.
    // A session the server has ended meanwhile is found here, without a
    // round trip, and fails as a BEGIN on it would (lost()).
    void beginUnitWithFirstStatement();
    // Whether the unit's beginning waits for its first statement.
    bool beginPending() const { return beginPending_; }
    // The unit's beginning and what `send` sends (one statement), in one
    // round trip: the statement's answer, or the first failure of the
    // beginning; none when the session failed.
    pg_result* answerAfterBegin(const std::function<bool()>& send) const;
    // Sends a beginning still waiting, on its own: before what cannot go
    // with it. Throws DbError.
    void beginNowIfPending() const;

    // A write of the unit under way whose answer the unit does not read
    // (Statement::sendWithNext): a kept statement and its values.
    struct HeldWrite {
        std::string statement;
        std::vector<std::optional<std::string>> values;
        bool returnsNewKey = false;
    };
    // Holds the write, unsent, for the unit's next statement, which takes it
    // in its own round trip, ahead of it: false, and nothing held, outside a
    // unit whose beginning has gone.
    bool holdWrite(HeldWrite write) const;
    bool holdsWrites() const { return !held_.empty(); }
    // The writes held and what `send` sends (one statement) in one round
    // trip: the first failure of a write, else the statement's answer; none
    // when the session failed.
    pg_result* answerAfterHeld(const std::function<bool()>& send) const;
    // Sends the writes held, on their own: before what cannot go with them.
    // Throws DbError naming `operation`.
    void sendHeldNow(const std::string& operation) const;
    // The commit of a unit whose answer is lost (the server stopped, the
    // session ended, the network gone) is asked of the server again, in a
    // new session, by the unit's transaction number: saved, not saved, or
    // -- the server unreachable for ServerAnswerWait -- unknown, which the
    // error says, never "not saved".
    void commitUnit() override;
    void rollbackUnit() override;
    bool runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept override;

    // Whether the session still reaches the server.
    bool lost() const;
    // Whether it was given up because the server went silent (stopped
    // answering, frozen, the network gone), not because the server closed it.
    bool wentSilent() const { return wentSilent_; }

    // What a statement of this session keeps of its last failure, for
    // failStatement(): the result that failed (taken over), or none when the
    // session itself failed.
    void noteFailure(pg_result* failed) const;
    // A value bound to a marker the statement does not have.
    void noteMarkerOutOfRange() const;
    void noteInsertedId(std::int64_t id) const { lastInsertId_ = id; }

    // The table and column a result column reads (PQftable, PQftablecol),
    // by the club's catalogue read when the session opened, and read again
    // when a table comes up that the session has not met: the club's tables
    // were put in place anew since (a restore, server/ServerRestore.h).
    struct ColumnOrigin {
        std::string table, column;
        bool date = false;
        bool rowKey = false;
        bool kept = false; // may hold values kept as an older file held them (server/KeptValues.h)
    };
    const ColumnOrigin* originOf(unsigned tableOid, int columnNumber) const;
    // Whether any column of the club may hold values kept as an older file
    // held them: only then does a statement look for them.
    bool keepsValues() const { return keepsValues_; }
    // The type of the club's case-insensitive text (citext), read as text.
    unsigned caseInsensitiveTextType() const { return citextOid_; }
    // A statement of this session's no longer used: let go of on the server
    // with others, later.
    void letGo(const std::string& name) const;
    // The schema holding the club's tables, and every schema of the database.
    const std::string& clubSchema() const { return clubSchema_; }
    bool isSchema(const std::string& name) const;
    // A club table's columns in their order, lower case; none for another name.
    std::vector<std::string> columnsOf(const std::string& table) const;
    // The shape of the club's tables its record gives (ServerShape.h), as
    // read when the session opened; none for a database without a record.
    const std::optional<std::int64_t>& clubShape() const { return clubShape_; }
    // A name for the next statement kept on the server.
    std::string nextStatementName() const { return "tavik_" + std::to_string(++statementsNamed_); }

    // How long a desk waits for a server that does not answer, and how long
    // the server keeps a unit whose desk went silent.
    static constexpr std::chrono::seconds ServerAnswerWait{10};
    static constexpr std::chrono::seconds AbandonedUnitWait{60};
    // The wait for a silent desk's unit sessions opened from now on ask of
    // the server. Process-wide; tests shorten it.
    static std::chrono::milliseconds abandonedUnitWait();
    static void setAbandonedUnitWait(std::chrono::milliseconds wait);
    // For tests of a commit whose answer is lost: called with the session
    // once the COMMIT went to the server, before its answer is read.
    using CommitSentHook = std::function<void(const ServerConnection&)>;
    static void setCommitSentHook(CommitSentHook hook);

    // The answer to what was just sent (PQsend...: `sent` whether that
    // worked), the last result of it. A server silent past ServerAnswerWait
    // that no longer answers a new call either (stopped, frozen, the network
    // gone) has the session given up (lost()); one busy at a long statement
    // or a lock is waited for. None when the session failed.
    pg_result* answerOf(bool sent) const;
    pg_result* execAnswered(const std::string& sql) const;
    // What `send` sends (`queries` of them), in one round trip: sent in
    // libpq's pipeline mode and answered together. A result for each query
    // until the session failed; a query after one that failed is answered
    // as not run (PGRES_PIPELINE_ABORTED).
    using Answer = std::unique_ptr<pg_result, void (*)(pg_result*)>;
    std::vector<Answer> inOneRoundTrip(std::size_t queries, const std::function<bool()>& send) const;

    // A caller's query (ServerCallerRules) in two round trips, as plain
    // libpq's statement takes one: its transaction opened in the round trip
    // that prepares its statement, which also brings the statement's columns
    // and the plan the rules read; and closed in the one that runs it, once
    // its rows are in. What the round trips did is kept here.
    struct CallerRound {
        std::vector<std::string> opening, closing;
        bool opened = false;             // the opening ran: the transaction (or savepoint) is the caller's
        bool closed = false;             // the closing ran after the rows
        std::string statement;           // the caller's statement, once prepared
        std::shared_ptr<pg_result> plan; // EXPLAIN (VERBOSE, FORMAT JSON) of it
    };
    void beginCallerRound(CallerRound round) const { callerRound_ = std::move(round); }
    CallerRound* callerRound() const { return callerRound_ ? &*callerRound_ : nullptr; }
    void endCallerRound() const { callerRound_.reset(); }
    // The club's lock, which every unit of work takes first.
    static constexpr std::int64_t ClubLock = 0x54415649; // "TAVI"

private:
    void readCatalogue() const;
    void beginAtOnce() const;
    // The unit's beginning and what `send` sends (`queries` of them) in one
    // round trip: their answers once the beginning succeeded (the unit's
    // number then taken), else the beginning's failure alone; none when the
    // session failed.
    std::vector<Answer> beginWith(std::size_t queries, const std::function<bool()>& send) const;
    // The writes held and what `send` sends (`queries` of them) in one round
    // trip: their answers once every write succeeded, else the first
    // write's failure alone; none when the session failed.
    std::vector<Answer> afterHeld(std::size_t queries, const std::function<bool()>& send) const;
    bool serverAnswers() const;

    pg_conn* conn_ = nullptr;
    bool readOnly_ = false;
    mutable std::int64_t lastInsertId_ = 0;
    std::string location_;           // as given, for a session to ask about a commit
    mutable std::string unitNumber_; // the transaction number of the unit under way
    mutable bool beginPending_ = false;
    mutable std::vector<HeldWrite> held_;
    mutable bool beginningKept_ = false; // the beginning's statement is prepared on the server
    mutable std::uint64_t statementsNamed_ = 0;
    mutable std::string unused_; // statements to let go of
    mutable std::size_t unusedCount_ = 0;
    mutable std::shared_ptr<pg_result> failure_;
    mutable bool markerOutOfRange_ = false;
    mutable bool wentSilent_ = false;
    mutable std::map<std::pair<unsigned, int>, ColumnOrigin> columns_;
    mutable std::set<unsigned> otherTables_;             // met, and not the club's
    mutable std::map<std::string, std::string> rowKeys_; // table → its key column, lower case
    mutable unsigned citextOid_ = 0;
    mutable std::string clubSchema_;
    mutable std::vector<std::string> schemas_;
    mutable std::optional<std::int64_t> clubShape_;
    mutable bool keepsValues_ = false;
    mutable std::optional<CallerRound> callerRound_;
};

const ServerConnection& asServer(const Connection& connection);

// The location as messages may show it: without a password, whatever form
// it was given in.
std::string shownLocation(const std::string& location);
// The name of the database the location names (libpq's dbname, else its
// user, as libpq takes it); "tavik" where it names neither.
std::string databaseNameOf(const std::string& location);

} // namespace tavik::db

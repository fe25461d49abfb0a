#pragma once

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/StatementCache.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavik::db {

// Where the club's database is kept, and so which engine serves it.
enum class Engine {
    File,   // a SQLite file on this computer (file/FileConnection.h)
    Server, // a PostgreSQL server the club's computers share (server/ServerConnection.h)
};

// One connection to the club's database, of either engine. Command,
// RecordSet, UnitOfWork and CallerQuery stand on what is here; each engine's
// dialect, locking, errors and functions stay in its own folder.
//
// A connection keeps the library's own statements prepared (statements()):
// Command::cached() takes them from there.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual Engine engine() const = 0;
    // Where the database is, as messages name it: a file's path, or the
    // server's connection without its password.
    const std::string& path() const { return path_; }

    // Prepares one statement (the first of the text; single() says whether
    // more followed). `kept` when it will be kept for reuse (the statement
    // cache). Throws DbError naming `operation`.
    virtual std::unique_ptr<Statement> prepare(std::string_view sql, bool kept,
                                               const std::string& operation) const = 0;
    // Why the last call of a statement of this connection failed, as the
    // error to throw; failStatement() throws it.
    virtual DbError statementError(const std::string& operation) const = 0;
    [[noreturn]] void failStatement(const std::string& operation) const { throw statementError(operation); }

    // Runs a script of statements without results (used for transactions and set-up).
    virtual void exec(const std::string& sql) = 0;
    // The key of the row the last INSERT of this connection added.
    virtual std::int64_t lastInsertId() const = 0;
    // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet).
    virtual bool inTransaction() const = 0;
    // Whether the database cannot be written through this connection.
    virtual bool readOnly() const = 0;
    // Whether a table's column is its integer key, which names one row.
    virtual bool isRowKey(const std::string& table, const std::string& column) const = 0;
    // Begins a unit of work's transaction, holding other desks off what it
    // writes as the engine does. Throws DbError.
    virtual void beginUnitInTurn() = 0;
    // Runs SQL that may be put off (maintenance), waiting for another desk's
    // lock at most `wait`; whether it ran. Never throws.
    virtual bool runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept = 0;

    // Commits a unit of work's transaction. Throws DbError; a commit whose
    // answer was lost is never called unsaved unless the engine knows it
    // was not saved.
    virtual void commitUnit();
    // Rolls a unit of work's transaction back. Throws DbError.
    virtual void rollbackUnit();

    // A unit of work's commit, guarded against the database changing under
    // it by other means than desks' commits (the file's copy guard); the
    // server's transactions need none.
    virtual void guardCommit() const {}
    virtual void unguardCommit() const noexcept {}
    virtual bool commitRefused() const { return false; }

    // The thread no longer serves its database through this connection:
    // another has been opened in its place. Objects still holding it take the
    // thread's connection again before their next statement.
    void retire() const { retired_ = true; }
    bool retired() const { return retired_; }
    // Whether the thread keeps (or kept) this connection.
    void markThreadKept() const { threadKept_ = true; }
    bool threadKept() const { return threadKept_; }

    // The library statements kept prepared for this connection.
    StatementCache& statements() const { return *statements_; }
    // How many caller statements (CallerQuery) are open on this connection:
    // while one is, no library statement may run here (see CallerQuery).
    int openCallerQueries() const { return callerQueries_; }
    void callerQueryOpened() const { ++callerQueries_; }
    void callerQueryClosed() const { --callerQueries_; }

    // How long a statement waits for another desk's lock before it fails.
    // Process-wide; tests shorten it.
    static std::chrono::milliseconds busyTimeout();
    static void setBusyTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{30'000};

protected:
    explicit Connection(std::string path);
    // Lets go of the kept statements: before the engine's handle closes.
    void dropStatements() noexcept { statements_->clear(); }

private:
    std::string path_;
    std::unique_ptr<StatementCache> statements_;
    mutable int callerQueries_ = 0;
    mutable bool retired_ = false;
    mutable bool threadKept_ = false;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Whether a database location names a server (a postgresql:// URI or
// libpq's key=value form) rather than a file.
bool namesServer(std::string_view location);

// Opens the database at `location` with the engine it names. Throws DbError.
std::unique_ptr<Connection> openConnection(const std::string& location,
                                           Connection::Mode mode = Connection::Mode::ReadWrite);

} // namespace tavik::db

#pragma once

#include "db/StatementCache.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

struct sqlite3;
struct sqlite3_file;

namespace tavik::db {

// One open SQLite database file. The file must exist and be a database: a
// connection never creates one (createNew() makes an empty file on purpose).
//
// Desks sharing one file wait for each other: while another connection holds
// the lock a statement needs, this one retries every millisecond or two, so
// that no waiting desk falls behind the others, until busyTimeout() has
// passed. Only then does the statement fail (DbError, SQLITE_BUSY), which
// ordinary contention never reaches.
//
// A connection keeps the library's own statements prepared (statements()):
// Command::cached() takes them from there.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Throws DbError when the file is missing, not a database or cannot be read.
    explicit Connection(const std::string& path, Mode mode = Mode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Creates a new, empty database file (see newFileMode() for who may read
    // it) and opens it. Refuses to touch an existing file or a symbolic link.
    static std::unique_ptr<Connection> createNew(const std::string& path);
    // Creates a new database file from SQL scripts (the schema, then its rows):
    // made whole under a scratch name beside `path` and put there replacing
    // nothing (NewFiles.h), so that a maker killed part-way leaves nothing
    // that passes for a database (its scratch file goes at the next making,
    // opening, backup or restore). Refuses an existing file.
    static void createFile(const std::string& path, const std::string& schemaSql, const std::string& seedSql);

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // Runs a script of statements without results (used for transactions and set-up).
    void exec(const std::string& sql);
    std::int64_t lastInsertId() const;

    // What the file at path() is now: which file, its size and when its
    // content and its inode last changed. Two equal stamps of the file this
    // connection opened mean nothing wrote to it in between (but see
    // settledStamp). None when there is no file at the path.
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::int64_t changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> fileStamp() const;
    static std::optional<FileStamp> stampOf(const std::string& path);
    // Whether a stamp is of the file this connection opened (not another file
    // renamed over it: while this connection holds the file open its inode
    // cannot be reused, so another file differs in device or inode).
    bool opens(const FileStamp& stamp) const { return stamp.device == device_ && stamp.inode == inode_; }
    // Whether a stamp can tell a later write: file times are kept to a clock
    // tick, so a file written a moment ago may be written again within the
    // same tick and keep its stamp.
    static bool settledStamp(const FileStamp& stamp);
    // The file's stamp as this connection last knew its content whole: taken
    // before its opening's first read, after each commit of its own (so its
    // own writes never look like another's) and at each check of a kept
    // connection (ThreadConnection.cpp), with whether it was settled then.
    // A stamp that moved since, while no commit of another connection was
    // seen, is a change no commit of SQLite's makes: the file was copied over.
    const std::optional<FileStamp>& knownStamp() const { return knownStamp_; }
    bool knownStampSettled() const { return knownSettled_; }
    void knowStamp(const std::optional<FileStamp>& stamp) const;
    // Called after each statement of this connection ends: after a commit of
    // its own, the stamp it left is known -- but only when the file's stamp
    // just before the commit (a guarded unit's: before its first write) was
    // the one known: a file copied over it meanwhile is not taken for this
    // connection's own write.
    void statementEnded() const {
        if (committing_)
            noteOwnCommit();
    }

    // The first bytes of the file, its header, read through the
    // connection's own descriptor; none when they cannot be read. A file
    // shorter than that reads as zeros past its end.
    static constexpr int HeaderBytes = 100;
    using Header = std::array<unsigned char, HeaderBytes>;
    // Whether the first `count` of `bytes` (up to 16) are those every SQLite
    // database starts with: "SQLite format 3" and its NUL.
    static bool startsAsDatabase(const unsigned char* bytes, std::size_t count = 16);
    // A number as SQLite keeps it in the header: four bytes, big-endian.
    static std::uint32_t bigEndian(const unsigned char* bytes);
    std::optional<Header> fileHeader() const noexcept;
    // What the file format itself says against a file of `size` bytes whose
    // header is `header` (a copy caught between its first page and its last,
    // or cut short): its page size is none SQLite writes, its size is no
    // whole number of pages, or differs from the page count the header gives
    // (bytes 28-31, valid while bytes 92-95 repeat the change counter);
    // nothing when they agree or the file does not start as a database.
    static std::optional<std::string> disagreement(const Header& header, off_t size);
    // What is found against the file's structure, said in the operator's
    // language; nothing when it holds together: SQLite's quick check (every
    // tree's pages and cells, the free list, each page used once) and, on a
    // second connection beside it reading the same moment, each table's
    // rows counted against each of its indexes' entries (but a partial
    // one's) and its highest ID against the highest handed out
    // (sqlite_sequence), which the quick check does not compare. A copy
    // paused halfway holds pages of two versions of the file, whose trees,
    // free list and tables against their indexes no longer fit together
    // where they changed between the two. It reads the whole file, in one
    // read transaction: only for content no commit put there. Throws
    // DbError for a lock held past the busy timeout.
    std::optional<std::string> structureFault() const;

    // A unit of work's commit, guarded (db::beginThreadUnit): from the unit's
    // check under its write lock, where the file's stamp is known, nothing
    // but this connection's commit may write the file. The commit looks at
    // the file twice: after the unit's last statement and the wait for other
    // desks' readers (SQLite's commit hook), and just before its first page
    // is written, after the sync of its journal. Each takes the stamp again,
    // and the header too when the known stamp was taken within a clock tick
    // of a write. A file that moved (copied over in place, or renamed over,
    // while the unit ran) has the commit refused: at the hook SQLite rolls
    // it back before its journal is whole (a whole one, named after the path,
    // would for a moment look to a desk opening a file renamed there like
    // one a crashed desk left for it); at the first write none of the
    // commit's writes reaches the file, SQLite takes the commit as made and
    // removes its journal as after any commit. commitRefused() says so, and
    // the connection is retired (its pages are the unit's, not the file's).
    // The pages a unit changes stay in memory until then (the thread's
    // connection keeps SQLite from spilling them into the file early: their
    // rollback would write the pages they replaced back over a copy). A
    // backup's copy onto this connection never meets the guard, which is
    // armed only for a unit (and SQLite's backup commits without the hook).
    void guardCommit() const;
    void unguardCommit() const noexcept { guard_.reset(); }
    bool commitRefused() const { return commitRefused_; }
    // Whether the write at hand into the file is held back (the guarded
    // commit's file moved): asked by the file layer before each write.
    bool withholdsWrite() const noexcept;

    // The thread's kept connection no longer serves its file (ThreadConnection.cpp):
    // another has been opened in its place. Objects still holding it take the
    // thread's connection again before their next statement.
    void retire() const { retired_ = true; }
    bool retired() const { return retired_; }
    // Whether the thread keeps (or kept) this connection, so that the check
    // of its file applies to it.
    void markThreadKept() const { threadKept_ = true; }
    bool threadKept() const { return threadKept_; }
    // Lets go of every page this connection keeps of the file (outside a
    // transaction: all of them), so that the next statement reads the file
    // as it is now.
    void dropPageCache() const;
    // The database file this connection has open, to be read through its
    // own descriptor (one opened and closed would drop this process's locks
    // on the file). Throws DbError naming `operation`.
    sqlite3_file* openFile(const std::string& operation) const;
    // The header's four bytes at `offset` (big-endian, as SQLite keeps its
    // numbers), read through openFile(). Throws DbError naming `operation`.
    std::uint32_t headerNumber(int offset, const std::string& operation) const;
    // The file's change counter (its header's bytes 24-27: every commit of
    // every desk moves it on). Throws DbError naming `operation`.
    std::uint32_t changeCounter(const std::string& operation) const;
    // The highest change counter a commit of this connection's own left
    // (0 before one): another desk's commit moves the counter on past it.
    std::uint32_t ownCounter() const { return ownCounter_; }
    // A statement of the library named a table or column the schema SQLite
    // holds for this connection lacks: the file changed under it (a copy
    // caught half done); the thread's kept connection is not used again.
    void doubtSchema() const { schemaInDoubt_ = true; }
    bool schemaInDoubt() const { return schemaInDoubt_ || fileInDoubt_; }
    // A statement of the library met pages that do not read as a database's
    // in a file that changed since this connection last knew it: a copy
    // over it under way; the thread opens the file afresh as content no
    // commit put there.
    void doubtFile() const { fileInDoubt_ = true; }
    bool fileInDoubt() const { return fileInDoubt_; }
    // Whether another connection holds a write lock on the file this
    // connection has open (asked through its own descriptor: of a file
    // renamed over since, the file it replaced).
    bool othersWriting() const noexcept;
    // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet).
    bool inTransaction() const;
    // Whether the file itself cannot be written through this connection: SQLite
    // opened it read-only (Mode::ReadOnly, or a file whose mode or file system
    // refuses writing). Not a file that can be written but not its journal's
    // folder: its writes fail, each saying why.
    bool readOnly() const;

    // Lets SQLite gather the statistics its query planner lacks or finds out
    // of date for the tables this connection has queried (PRAGMA optimize,
    // each table's analysis bounded). Waits for another desk's lock at most
    // `wait`, then leaves it for another time. Never throws.
    void optimize(std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;
    // Runs SQL that may be put off (maintenance), waiting for another desk's
    // lock at most `wait`; whether it ran. Never throws.
    bool runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept;

    // The library statements kept prepared for this connection.
    StatementCache& statements() const { return *statements_; }
    // How many caller statements (CallerQuery) are open on this connection:
    // while one is, no library statement may run here (see CallerQuery).
    int openCallerQueries() const { return callerQueries_; }
    void callerQueryOpened() const { ++callerQueries_; }
    void callerQueryClosed() const { --callerQueries_; }

    // The page cache of a connection: enough for the lists a person waits
    // for (a year's documents, read by date rather than in the order they
    // were stored) to be read from memory rather than page by page again.
    static constexpr int PageCacheKiB = 64 * 1024;
    // The rows of a table (or index) that gathering planner statistics reads:
    // SQLite's suggestion, enough for the planner and quick even on a table
    // of millions.
    static constexpr int AnalysisRows = 400;

    // How long a statement waits for another desk's lock before it fails.
    // Process-wide; tests shorten it.
    static std::chrono::milliseconds busyTimeout();
    static void setBusyTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{30'000};

private:
    struct BusyWait {
        std::chrono::steady_clock::time_point since; // when the current wait for a lock began
        std::chrono::milliseconds limit{-1};         // a shorter wait than busyTimeout(), if set
    };

    sqlite3* db_ = nullptr;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    BusyWait busy_;
    std::unique_ptr<StatementCache> statements_;
    mutable int callerQueries_ = 0;
    mutable std::optional<FileStamp> knownStamp_;
    mutable bool knownSettled_ = false;
    mutable bool committing_ = false; // a commit of this connection began and its stamp is not known yet
    mutable bool adoptCommitStamp_ = false; // the stamp before that commit was the one known
    mutable bool schemaInDoubt_ = false;
    mutable bool fileInDoubt_ = false;
    mutable std::uint32_t ownCounter_ = 0;
    struct CommitGuard {
        FileStamp stamp;
        std::optional<Header> header; // when the stamp was taken within a clock tick of a write
        bool writesLookedAt = false;  // the commit's first write looked at the file
        bool withholding = false;     // the file had moved by then: nothing is written
    };
    mutable std::optional<CommitGuard> guard_;
    mutable bool commitRefused_ = false;
    mutable bool retired_ = false;
    mutable bool threadKept_ = false;

    int beforeCommit() const noexcept;
    bool movedFromGuard() const noexcept;
    void refuseCommit() const noexcept;
    void noteOwnCommit() const;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace tavik::db

#pragma once

#include "db/Connection.h"
#include "db/file/FileLook.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

struct sqlite3;
struct sqlite3_file;

namespace tavik::db {

// One open SQLite database file: the embedded engine, a club on one computer. The file must exist and be a
// database: a connection never creates one (createNew() makes an empty file on purpose).
//
// Desks sharing one file wait for each other: while another connection holds
// the lock a statement needs, this one retries every millisecond or two, so
// that no waiting desk falls behind the others, until busyTimeout() has
// passed. Only then does the statement fail (DbError, SQLITE_BUSY), which
// ordinary contention never reaches.
//
class FileConnection final : public Connection {
public:
    // Throws DbError when the file is missing, not a database or cannot be read.
    explicit FileConnection(const std::string& path, Mode mode = Mode::ReadWrite);
    ~FileConnection() override;

    // Creates a new, empty database file (see newFileMode() for who may read
    // it) and opens it. Refuses to touch an existing file or a symbolic link.
    static std::unique_ptr<FileConnection> createNew(const std::string& path);
    // Creates a new database file from SQL scripts (the schema, then its rows):
    // made whole under a scratch name beside `path` and put there replacing
    // nothing (NewFiles.h), so that a maker killed part-way leaves nothing
    // that passes for a database (its scratch file goes at the next making,
    // opening, backup or restore). Refuses an existing file.
    // `fill`, when given, adds to it in the same transaction, before it is placed.
    static void createFile(const std::string& path, const std::string& schemaSql, const std::string& seedSql,
                           const std::function<void(FileConnection&)>& fill = {});

    Engine engine() const override { return Engine::File; }
    sqlite3* handle() const { return db_; }

    std::unique_ptr<Statement> prepare(std::string_view sql, bool kept,
                                       const std::string& operation) const override;
    DbError statementError(const std::string& operation) const override;
    void exec(const std::string& sql) override;
    std::int64_t lastInsertId() const override;

    // What the file at path() is now (FileLook.h); none when there is none.
    std::optional<FileStamp> fileStamp() const;
    // Whether a stamp is of the file this connection opened (not another file
    // renamed over it: while this connection holds the file open its inode
    // cannot be reused, so another file differs in device or inode).
    bool opens(const FileStamp& stamp) const { return stamp.device == device_ && stamp.inode == inode_; }
    // The file as this connection last knew its content whole: its stamp
    // taken before its opening's first read, then its stamp and header at
    // each check of a kept connection (ThreadConnection.cpp) and after each
    // commit of its own, under the commit's lock (so its own writes never
    // look like another's), with whether the stamp was settled then. A file
    // that moved since, not by other desks' commits (commitsBetween), was
    // copied over.
    const FileLook& known() const { return known_; }
    bool knownSettled() const { return knownSettled_; }
    void know(const FileLook& look) const;

    // The file's header, read through the connection's own descriptor; none
    // when it cannot be read. A file shorter than that reads as zeros past
    // its end.
    std::optional<FileHeader> fileHeader() const noexcept;
    // The file now, stamp and header, read through this connection.
    FileLook look() const { return FileLook{fileStamp(), fileHeader().value_or(FileHeader{})}; }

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
    void guardCommit() const override;
    void unguardCommit() const noexcept override { guard_.reset(); }
    bool commitRefused() const override { return commitRefused_; }
    // Whether the write at hand into the file is held back (the guarded
    // commit's file moved): asked by the file layer before each write.
    bool withholdsWrite() const noexcept;
    // A write transaction of this connection's ended (the file layer lets go
    // of its write lock, the commit written or rolled back; `file` is the
    // file, read through it; `written` the header the transaction wrote,
    // if it wrote one): when a commit of its own found the file as it knew
    // it, and the file is still as the commit left it (its header the one
    // written, its pages whole), the content is known (know()) and recorded
    // as served beside the file (ContentRecord.h), while the lock still
    // holds other desks off.
    void writeEnded(sqlite3_file* file, const unsigned char* written) const noexcept;
    // The next write transaction's end records the content it leaves as a
    // commit's does: for SQLite's backup onto this connection's file (a
    // restore), which commits without the commit hook.
    void vouchNextWrite() const {
        committing_ = true;
        adoptCommitStamp_ = true;
    }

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
    bool inTransaction() const override;
    bool isRowKey(const std::string& table, const std::string& column) const override;
    // Whether the file itself cannot be written through this connection: SQLite
    // opened it read-only (Mode::ReadOnly, or a file whose mode or file system
    // refuses writing). Not a file that can be written but not its journal's
    // folder: its writes fail, each saying why.
    bool readOnly() const override;

    // Lets SQLite gather the statistics its query planner lacks or finds out
    // of date for the tables this connection has queried (PRAGMA optimize,
    // each table's analysis bounded). Waits for another desk's lock at most
    // `wait`, then leaves it for another time. Never throws.
    void optimize(std::chrono::milliseconds wait = std::chrono::milliseconds(500)) noexcept;
    // Takes the file's write lock for a unit of work (BEGIN IMMEDIATE), in
    // turn: a desk whose wait for it goes past a moment says so beside the
    // file (ContentRecord::waitingTurn), and a desk about to take it lets
    // such a desk go first -- a desk that saves back to back would
    // otherwise take it again and again before a waiting desk's next try.
    // Throws DbError as the statement does.
    void beginUnitInTurn() override;

    // Runs SQL that may be put off (maintenance), waiting for another desk's
    // lock at most `wait`; whether it ran. Never throws.
    bool runWithin(const std::string& sql, std::chrono::milliseconds wait) noexcept override;

    // The page cache of a connection: enough for the lists a person waits
    // for (a year's documents, read by date rather than in the order they
    // were stored) to be read from memory rather than page by page again.
    static constexpr int PageCacheKiB = 64 * 1024;
    // The rows of a table (or index) that gathering planner statistics reads:
    // SQLite's suggestion, enough for the planner and quick even on a table
    // of millions.
    static constexpr int AnalysisRows = 400;

private:
    struct BusyWait {
        std::chrono::steady_clock::time_point since; // when the current wait for a lock began
        std::chrono::milliseconds limit{-1};         // a shorter wait than busyTimeout(), if set
        const std::string* turnOf = nullptr;         // the file whose write lock is waited for, in turn
        bool waitingTurn = false;                    // the wait said so beside that file
    };

    sqlite3* db_ = nullptr;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    BusyWait busy_;
    mutable FileLook known_;
    mutable bool knownSettled_ = false;
    mutable bool committing_ = false; // a commit of this connection began and its stamp is not known yet
    mutable bool adoptCommitStamp_ = false; // the stamp before that commit was the one known
    mutable bool schemaInDoubt_ = false;
    mutable bool fileInDoubt_ = false;
    struct CommitGuard {
        FileStamp stamp;
        std::optional<FileHeader> header; // when the stamp was taken within a clock tick of a write
        bool writesLookedAt = false;      // the commit's first write looked at the file
        bool withholding = false;         // the file had moved by then: nothing is written
    };
    mutable std::optional<CommitGuard> guard_;
    mutable bool commitRefused_ = false;

    int beforeCommit() const noexcept;
    bool movedFromGuard() const noexcept;
    void refuseCommit() const noexcept;
};

// The file connection behind a connection of the file's engine.
const FileConnection& asFile(const Connection& connection);

} // namespace tavik::db

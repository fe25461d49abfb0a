#pragma once

#include "db/file/FileLook.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace tavik::db {

// What is known of the content of the file at a path, as of one look at it.
struct ContentVerdict {
    enum class Kind : std::int32_t {
        Served = 1, // whole: a desk's commit left it, or the library made the file
        Fits = 2,   // its pages were checked and hold together (the wait for stillness is still due)
        Faulty = 3, // its pages were checked and do not: `finding` says what was found
    };
    Kind kind = Kind::Served;
    FileLook look;
    std::string finding;

    // Whether this is a verdict of the content `now` shows: the same file
    // (all but the device), size, modification time and header (a commit
    // moves its change counter on). Not the inode's change time, which a
    // change of the file's mode or name moves as well: the content is the
    // same.
    bool isOf(const FileLook& now) const;
    // Whether `now` shows the file written since, by no commit: the same
    // file and header (which every commit moves on), another size or
    // modification time. A copy in place of the very content the desks
    // left looks like their commits to a desk that last looked before
    // them; the record tells it apart.
    bool writtenOverSince(const FileLook& now) const;
};

// The verdict on the content of a database file kept beside it
// ("<file>-checked", a few hundred bytes) for every desk serving it: the
// one place where desks tell each other what they know of the content.
// Every commit of the library's connections writes Served for the content
// it leaves, under the commit's own write lock (so records follow the
// commits' order); a desk that checks content in doubt writes what it
// found under the check's read lock; the library's making of a file writes
// Served. One desk checks while the others wait for its verdict: the one
// holding the record's lock (an open file description's lock on its first
// byte, gone with the desk). A record half written as another desk reads it
// fails its sum and is no record. The record is made (as every file of the
// library, NewFiles.h) only by a check or the making of a file, never by a
// commit: a scratch file's commits leave nothing beside it. Without the
// file (a folder this desk may not write) each desk checks for itself and
// keeps what it wrote in memory.
class ContentRecord {
public:
    // The record of the database at `path`, kept for the process.
    static ContentRecord& of(const std::string& database);
    // Closes every record (tests that switch files).
    static void forgetAll();

    std::optional<ContentVerdict> read();
    // Whether the file as `now` shows it was written over since the content
    // last recorded (ContentVerdict::writtenOverSince); false without a record.
    bool writtenOverSinceRecorded(const FileLook& now);
    // `create`: make the record if there is none yet.
    void write(const ContentVerdict& verdict, bool create);
    // Whether this desk is now the one to check (it holds the lock until
    // endCheck()); false while another desk checks. Without the record
    // every desk checks.
    bool beginCheck();
    void endCheck();
    // A desk waiting for the database's write lock for a unit says so (a
    // read lock on the record's second byte, which every waiting desk may
    // hold at once); a desk about to take it waits, at most a moment, while
    // another does, so that a desk saving back to back does not take it
    // again and again before a waiting desk's next try. Without the record
    // nothing is said, and nobody waits.
    void waitingTurn(bool waiting);
    void letWaitingGoFirst();

    // The file system's clock now (the record's time once touched): what the
    // database's file times are set against, which on a shared folder come
    // from the server's clock. None without the record.
    std::optional<std::int64_t> fileSystemNow();

    explicit ContentRecord(std::string database) : path_(std::move(database) + "-checked") {}
    ~ContentRecord();
    ContentRecord(const ContentRecord&) = delete;
    ContentRecord& operator=(const ContentRecord&) = delete;

private:
    const std::string path_;
    std::mutex mutex_;
    int file_ = -1;
    bool held_ = false;
    std::optional<ContentVerdict> written_; // the last written, for a record that cannot be

    bool open(bool create);
};

} // namespace tavik::db

#pragma once

#include "db/Connection.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavik::db {

// What the file at a path looks like at one moment when no desk's commit is
// half written (under a read lock): its stamp and its header.
struct FileLook {
    std::optional<Connection::FileStamp> stamp; // none: no file at the path
    Connection::Header header{};

    // What a copy under way leaves (nothing yet, the start of a database's
    // header, a size its header disagrees with), or a database whole as far
    // as its header tells: Whole is also a file that does not start as a
    // database at all (its opening says what it is).
    enum class Shape { Missing, Empty, Short, Disagreeing, Whole };
    Shape shape() const;
    // What the header says against the size, for Disagreeing; otherwise the
    // shape in words, for a refusal's details.
    std::string said() const;
    // The header's change counter, when bytes 92-95 repeat it (every commit
    // writes both; a copy's first page carries the copied file's).
    std::optional<std::uint32_t> counter() const;
};

// Looks at the file at `path` under a moment's read lock of its own, the
// lock every desk takes to read (SQLite's), so that no commit of another desk
// is half written meanwhile; none when a desk's commit holds the file.
// Never throws.
std::optional<FileLook> lookUnderReadLock(const std::string& path) noexcept;

// How a process watches the file at a path while it is in doubt (content no
// desk's commit put there: a copy, perhaps still under way): every look is
// set against the one before, and a change that is not a commit -- the
// stamp moved while the change counter did not move on a little, as every
// commit moves it by one -- is the copy in motion. Other desks' commits are
// not motion: a desk waiting for a copy to stand still is not kept waiting
// by desks already serving it. Kept for the process, per path, so that an
// action tried again and other threads go on from what was seen, and the
// outcome of the last check of the content (Connection::structureFault)
// stands for every one of them until the copy moves again.
class CopyWatch {
public:
    using Clock = std::chrono::steady_clock;

    // The watch of `path` in this process.
    static CopyWatch& of(const std::string& path);
    // Forgets every watch (tests that switch files).
    static void forgetAll();

    // Takes a look (lookUnderReadLock) and sets it against the last one:
    // the last look, when a commit held the file (none before the first).
    // `continued`: the look follows the last one within one wait; a change
    // found after a gap (between two actions) is taken as motion whatever it
    // looks like.
    std::optional<FileLook> look(bool continued);
    // Sets a look taken under a read lock of the caller's own against the last.
    void observe(const FileLook& look, bool continued);

    // How long the file has gone without motion (counted from the watch's
    // first look, before which anything may have happened), and whether
    // motion was seen since `t`.
    Clock::duration stillFor() const;
    bool movedSince(Clock::time_point t) const;

    // Whether the file was seen at `stamp` (its device aside) since it last moved.
    bool sawStill(const Connection::FileStamp& stamp) const;

    // A check of the content begun at `began`: its outcome, and whether it
    // still stands (nothing but commits changed the file since it began).
    void checkPassed(Clock::time_point began);
    void checkFailed(Clock::time_point began, const std::string& finding);
    bool checkStands() const;
    std::optional<std::string> standingFault() const;

    // The file served again: the next doubt is watched afresh.
    void reset();

    explicit CopyWatch(std::string path) : path_(std::move(path)) {}
    CopyWatch(const CopyWatch&) = delete;
    CopyWatch& operator=(const CopyWatch&) = delete;

private:
    const std::string path_;
    mutable std::mutex mutex_;
    std::optional<FileLook> last_;                         // the last look
    bool watching_ = false;                                // a look was taken since the last reset
    Clock::time_point lastMotion_{};                       // when motion was last seen, or the watch began
    std::optional<Clock::time_point> seenMoving_;          // when motion was last seen
    std::vector<Connection::FileStamp> stillStamps_;       // the stamps seen since then (the last few)
    std::optional<Clock::time_point> passedAt_, failedAt_; // when the last check began, by outcome
    std::string fault_;                                    // what the last failed check found
};

// The outcome of the last check of a file's content, kept beside it
// ("<file>-checked") for every desk serving it: the stamp of the content
// checked, and whether its pages held together (what was found, if not).
// One desk checks while the others wait for its outcome: the one holding
// the record's lock (an open file description's lock on its first byte,
// gone with the desk). A desk takes an outcome only for content it saw
// itself since the file last moved (CopyWatch::sawStill): the stamp is the
// file's, and no copy gives it (its inode and change time are this file's
// own), so a stale record, or one of another file, never matches. Without
// the record (a folder this desk cannot write, a file system without those
// locks) each desk checks for itself.
class CheckRecord {
public:
    explicit CheckRecord(const std::string& database);
    ~CheckRecord();
    CheckRecord(const CheckRecord&) = delete;
    CheckRecord& operator=(const CheckRecord&) = delete;

    struct Outcome {
        Connection::FileStamp stamp;
        bool passed = false;
        std::string finding;
    };
    // The outcome recorded; none without one, or without the record.
    std::optional<Outcome> read() const;
    // Whether this desk is now the one to check (it holds the lock until
    // done()); false while another desk checks, or without the record.
    bool begin();
    void record(const Outcome& outcome);
    void done();
    bool available() const { return file_ >= 0; }

private:
    int file_ = -1;
    bool held_ = false;
};

} // namespace tavik::db

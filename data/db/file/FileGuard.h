#pragma once

#include "db/DbError.h"
#include "db/file/ContentRecord.h"
#include "db/file/FileLook.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavik::db {

// How long content in doubt is waited for. Content put in place by no
// desk's commit (a copy over the file, perhaps still under way, or paused
// part-way) is served once the file has stood still for `settled`, counted
// from its own last change (other desks' commits do not count), its pages
// were found to hold together (checked once it has stood still for
// `still`), and no other program holds it open for writing. An action waits
// for that at most `patience`. Process-wide; tests shorten them.
struct CopyWait {
    std::chrono::milliseconds still{200};
    std::chrono::milliseconds settled{2200};
    std::chrono::milliseconds patience{3000};
};
void setCopyWait(CopyWait wait);
CopyWait copyWait();

// The guard of one database file in this process: whether its content is in
// doubt, and the wait until it is whole. One state of doubt for the file,
// whichever thread or action meets it, kept until the content is served:
//
// - doubt(): content put there by no desk's commit was met (a kept
//   connection found the file changed otherwise, a statement met a copy
//   under it, a fresh opening whose content no record vouches for);
// - awaitWhole(): looks at the file every 10 ms under a moment's read lock;
//   a change that is not other desks' commits (commitsBetween) is the copy
//   in motion. Content the record beside the file says a desk served is
//   whole at once. Otherwise its pages are checked (by one desk for all,
//   beside the waiting action, never past its patience) once the file has
//   stood still for CopyWait::still, and it is whole once it has stood
//   still for CopyWait::settled and no other program holds it open for
//   writing (FileWriters.h). A file that stood so but cannot be served
//   (empty, cut short, its pages not fitting, no database) is refused as it
//   stands, in its own words, once: a later action meeting it unchanged
//   waits for it to change before saying so again;
// - served(): the content is served; the next doubt starts afresh.
class FileGuard {
public:
    using Clock = std::chrono::steady_clock;

    static FileGuard& of(const std::string& path);
    // Forgets every file's guard, its check finished first (tests that switch files).
    static void forgetAll();

    void doubt();
    bool inDoubt() const;
    // Whether the record beside the file says a desk served the content of
    // `look` (a fresh opening's, as it read the file).
    bool recordServes(const FileLook& look);

    // Waits until the content in doubt is whole, at most until `deadline`:
    // the look of the content found whole. Throws DbError: DatabaseInDoubt
    // when the deadline comes first (the details say why: the file moving,
    // a program writing it, the check not done, what it found), the file's
    // own words for a file that stands as it is (`asItStands` opens the
    // file as it is and throws what its opening finds, or returns when it
    // opens).
    FileLook awaitWhole(Clock::time_point deadline, const std::function<void()>& asItStands);
    // The file as it stands was refused with `error` after `look`.
    void judged(const FileLook& look, const DbError& error);
    // The content of `look` is served: out of doubt.
    void served(const FileLook& look);

    explicit FileGuard(std::string path);
    ~FileGuard();
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

private:
    // What the check of the content of one look found, and the motions seen
    // before it (`epoch`): it stands only while the file has not moved since.
    struct Verdict {
        std::uint64_t epoch = 0;
        ContentVerdict::Kind kind = ContentVerdict::Kind::Fits;
        std::string finding;
        bool unreadable = false; // the check could not even open the file as a database
    };

    const std::string path_;
    ContentRecord& record_;
    mutable std::mutex mutex_;
    bool doubt_ = false;
    std::optional<FileLook> last_;     // the last look, while in doubt
    Clock::time_point lastLookAt_{};   // when it was taken
    std::int64_t lastMotion_ = 0;      // when the file last moved, by the file system's clock
    std::optional<std::int64_t> skew_; // that clock less this machine's
    std::uint64_t epoch_ = 0;          // how many motions were seen
    std::optional<Verdict> verdict_;   // the last check's, or the record's
    bool checking_ = false;            // a check of this process runs
    std::thread checker_;
    std::vector<std::string> writers_; // the programs holding the file for writing, when last asked
    std::optional<Clock::time_point> writersAsked_;
    std::optional<std::pair<FileLook, DbError>> judged_;
    std::optional<FileLook> served_; // the content last served

    std::optional<FileLook> lookNow();
    bool servedMeanwhile(const FileLook& look);
    std::uint64_t observe(const FileLook& look);
    std::int64_t fileSystemNow() const;
    Clock::duration stillFor() const;
    void takeRecordedCheck(const FileLook& look);
    void startCheck();
    bool runCheck(Verdict& verdict);
    bool checkPassed() const;
    bool writersNow();
    bool wholeNow(const FileLook& look);
    bool standsAsItIs(const FileLook& look);
    void judge(const FileLook& look, const std::function<void()>& asItStands);
    [[noreturn]] void refuse(const std::optional<FileLook>& look);
    void startEpisode(const FileLook& look);
};

} // namespace tavik::db

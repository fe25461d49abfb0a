#include "db/CopyWatch.h"

#include "db/NewFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace tavik::db {

namespace {

// The most commits one look may find since the one before: a copy's first
// page carries the copied file's counter, which is hardly ever a little
// ahead of the file's own (a backup is behind it).
constexpr std::uint32_t MostCommitsBetweenLooks = 10'000;

} // namespace

FileLook::Shape FileLook::shape() const {
    if (!stamp)
        return Shape::Missing;
    if (stamp->size == 0)
        return Shape::Empty;
    if (stamp->size < Connection::HeaderBytes) {
        // The start of a database, cut short; a text or other file of a few
        // bytes is no copy of one (its opening says what it is).
        return Connection::startsAsDatabase(header.data(), static_cast<std::size_t>(stamp->size))
                   ? Shape::Short
                   : Shape::Whole;
    }
    if (Connection::disagreement(header, stamp->size))
        return Shape::Disagreeing;
    return Shape::Whole;
}

std::string FileLook::said() const {
    switch (shape()) {
    case Shape::Missing:
        return "文件不存在";
    case Shape::Empty:
        return "文件为空";
    case Shape::Short:
        return "文件只有 " + std::to_string(stamp->size) + " 字节，还没有完整的文件头";
    case Shape::Disagreeing:
        return *Connection::disagreement(header, stamp->size);
    case Shape::Whole:
        break;
    }
    return "文件大小与文件头相符";
}

std::optional<std::uint32_t> FileLook::counter() const {
    if (shape() != Shape::Whole || !Connection::startsAsDatabase(header.data()) ||
        std::memcmp(&header[92], &header[24], 4) != 0)
        return std::nullopt;
    return Connection::bigEndian(&header[24]);
}

std::optional<FileLook> lookUnderReadLock(const std::string& path) noexcept {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The system's layer shares one lock per file among the connections of
    // a process, so this handle's lock and close leave theirs alone (a
    // descriptor of our own, once closed, would drop them).
    auto memory = std::make_unique<std::max_align_t[]>(
        (static_cast<std::size_t>(vfs->szOsFile) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* file = reinterpret_cast<sqlite3_file*>(memory.get());
    // A main database file's name as SQLite hands it (its parameters follow it).
    const sqlite3_filename name = sqlite3_create_filename(path.c_str(), "", "", 0, nullptr);
    if (!name)
        return std::nullopt;
    FileLook look;
    int opened = 0;
    if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READONLY, &opened) != SQLITE_OK) {
        if (file->pMethods)
            file->pMethods->xClose(file);
        sqlite3_free_filename(name);
        look.stamp = Connection::stampOf(path); // none, or a file its opening will say why it cannot open
        return look;
    }
    std::optional<FileLook> taken;
    if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK) {
        look.stamp = Connection::stampOf(path);
        const int rc = file->pMethods->xRead(file, look.header.data(), Connection::HeaderBytes, 0);
        if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
            taken = look;
        file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    }
    file->pMethods->xClose(file);
    sqlite3_free_filename(name);
    return taken;
}

namespace {
// Every path's watch, kept for the process (a watch is never removed: a
// thread may be waiting with it).
struct Watches {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<CopyWatch>> byPath;
};
Watches& watches() {
    static Watches all;
    return all;
}
} // namespace

CopyWatch& CopyWatch::of(const std::string& path) {
    Watches& all = watches();
    const std::lock_guard lock(all.mutex);
    auto& watch = all.byPath[path];
    if (!watch)
        watch = std::make_unique<CopyWatch>(path);
    return *watch;
}

void CopyWatch::forgetAll() {
    Watches& all = watches();
    const std::lock_guard lock(all.mutex);
    for (auto& [path, watch] : all.byPath)
        watch->reset();
}

std::optional<FileLook> CopyWatch::look(bool continued) {
    if (const auto look = lookUnderReadLock(path_))
        observe(*look, continued);
    const std::lock_guard lock(mutex_);
    return last_;
}

void CopyWatch::observe(const FileLook& look, bool continued) {
    const std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (!watching_) {
        watching_ = true;
        lastMotion_ = now;
    } else if (!last_ || look.stamp != last_->stamp) {
        const auto before = last_ ? last_->counter() : std::nullopt;
        const auto after = look.counter();
        const bool sameFile = last_ && last_->stamp && look.stamp &&
                              last_->stamp->device == look.stamp->device &&
                              last_->stamp->inode == look.stamp->inode;
        // Unsigned: a counter that went back is far ahead.
        const std::uint32_t ahead = before && after ? *after - *before : 0;
        const bool commits = continued && sameFile && ahead >= 1 && ahead <= MostCommitsBetweenLooks;
        if (!commits) {
            lastMotion_ = seenMoving_.emplace(now);
            stillStamps_.clear();
        }
    }
    last_ = look;
    // The last few are enough: a desk's check or a record is of a stamp
    // seen a moment before.
    constexpr std::size_t Kept = 64;
    if (look.stamp && (stillStamps_.empty() || stillStamps_.back() != *look.stamp)) {
        if (stillStamps_.size() == Kept)
            stillStamps_.erase(stillStamps_.begin());
        stillStamps_.push_back(*look.stamp);
    }
}

bool CopyWatch::sawStill(const Connection::FileStamp& stamp) const {
    const std::lock_guard lock(mutex_);
    // By all but the device (CheckRecord leaves it out).
    return std::any_of(stillStamps_.begin(), stillStamps_.end(), [&](const Connection::FileStamp& seen) {
        return seen.inode == stamp.inode && seen.size == stamp.size && seen.modified == stamp.modified &&
               seen.changed == stamp.changed;
    });
}

CopyWatch::Clock::duration CopyWatch::stillFor() const {
    const std::lock_guard lock(mutex_);
    return Clock::now() - lastMotion_;
}

bool CopyWatch::movedSince(Clock::time_point t) const {
    const std::lock_guard lock(mutex_);
    return seenMoving_ && *seenMoving_ > t;
}

void CopyWatch::checkPassed(Clock::time_point began) {
    const std::lock_guard lock(mutex_);
    passedAt_ = began;
    failedAt_.reset();
}

void CopyWatch::checkFailed(Clock::time_point began, const std::string& finding) {
    const std::lock_guard lock(mutex_);
    failedAt_ = began;
    passedAt_.reset();
    fault_ = finding;
}

bool CopyWatch::checkStands() const {
    const std::lock_guard lock(mutex_);
    return passedAt_ && lastMotion_ <= *passedAt_;
}

std::optional<std::string> CopyWatch::standingFault() const {
    const std::lock_guard lock(mutex_);
    if (failedAt_ && lastMotion_ <= *failedAt_)
        return fault_;
    return std::nullopt;
}

void CopyWatch::reset() {
    const std::lock_guard lock(mutex_);
    last_.reset();
    watching_ = false;
    seenMoving_.reset();
    stillStamps_.clear();
    passedAt_.reset();
    failedAt_.reset();
    fault_.clear();
}

namespace {

// The record's bytes: a mark, the stamp, the outcome, the finding, and a sum
// of all before it (a record half written by one desk as another reads it
// is no record).
constexpr char RecordMark[8] = {'T', 'a', 'v', 'i', 'k', 'C', 'k', '1'};
constexpr std::size_t FindingBytes = 400;
struct RecordBytes {
    char mark[8];
    std::int64_t inode, size, modified, changed;
    std::int32_t passed;
    std::int32_t findingLength;
    char finding[FindingBytes];
    std::uint64_t sum;
};

std::uint64_t sumOf(const RecordBytes& bytes) {
    std::uint64_t sum = 14695981039346656037ull; // FNV-1a
    const auto* at = reinterpret_cast<const unsigned char*>(&bytes);
    for (std::size_t i = 0; i < offsetof(RecordBytes, sum); ++i)
        sum = (sum ^ at[i]) * 1099511628211ull;
    return sum;
}

bool lockRecord(int file, short type) {
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = 0;
    byte.l_len = 1;
    while (::fcntl(file, F_OFD_SETLK, &byte) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

CheckRecord::CheckRecord(const std::string& database) {
    const std::string path = database + "-checked";
    file_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file_ < 0 && errno == ENOENT) {
        // Made as the library makes every file, then opened for reading too
        // (another desk may have made it meanwhile).
        if (const int made = createExclusive(path); made >= 0)
            ::close(made);
        file_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    struct stat info {};
    if (file_ >= 0 && (::fstat(file_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file_);
        file_ = -1;
    }
}

CheckRecord::~CheckRecord() {
    if (file_ >= 0)
        ::close(file_); // its lock with it
}

std::optional<CheckRecord::Outcome> CheckRecord::read() const {
    RecordBytes bytes{};
    if (file_ < 0 || ::pread(file_, &bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes) ||
        std::memcmp(bytes.mark, RecordMark, sizeof RecordMark) != 0 || bytes.sum != sumOf(bytes) ||
        bytes.findingLength < 0 || static_cast<std::size_t>(bytes.findingLength) > FindingBytes)
        return std::nullopt;
    Outcome outcome;
    // The device is left out: a file shared over the network has another
    // device number at each machine, its inode and times are the server's.
    outcome.stamp.inode = static_cast<ino_t>(bytes.inode);
    outcome.stamp.size = static_cast<off_t>(bytes.size);
    outcome.stamp.modified = bytes.modified;
    outcome.stamp.changed = bytes.changed;
    outcome.passed = bytes.passed != 0;
    outcome.finding.assign(bytes.finding, static_cast<std::size_t>(bytes.findingLength));
    return outcome;
}

bool CheckRecord::begin() {
    held_ = file_ >= 0 && lockRecord(file_, F_WRLCK);
    return held_;
}

void CheckRecord::record(const Outcome& outcome) {
    if (!held_)
        return;
    RecordBytes bytes{};
    std::memcpy(bytes.mark, RecordMark, sizeof RecordMark);
    bytes.inode = static_cast<std::int64_t>(outcome.stamp.inode);
    bytes.size = outcome.stamp.size;
    bytes.modified = outcome.stamp.modified;
    bytes.changed = outcome.stamp.changed;
    bytes.passed = outcome.passed ? 1 : 0;
    // Whole characters only: a cut one would leave the text not UTF-8.
    std::size_t length = std::min(outcome.finding.size(), FindingBytes);
    while (length > 0 && length < outcome.finding.size() &&
           (static_cast<unsigned char>(outcome.finding[length]) & 0xC0) == 0x80)
        --length;
    bytes.findingLength = static_cast<std::int32_t>(length);
    std::memcpy(bytes.finding, outcome.finding.data(), length);
    bytes.sum = sumOf(bytes);
    [[maybe_unused]] const auto written = ::pwrite(file_, &bytes, sizeof bytes, 0);
}

void CheckRecord::done() {
    if (held_)
        lockRecord(file_, F_UNLCK);
    held_ = false;
}

} // namespace tavik::db

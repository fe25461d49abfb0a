/*
 * Keeps one fixed-size verdict beside each database, and uses locks on two bytes of that same file
 * to order the desks' checks and writes. A verdict is sealed with a sum by bytesOf() and written
 * in one call; read() takes the bytes back through parse(), which gives nothing unless mark, sum
 * and ranges hold. The descriptor is opened on first need and shared by the process's threads
 * under mutex_. A beginCheck() that returned true is ended by endCheck(), and waitingTurn(true) by
 * waitingTurn(false).
 */
#include "db/file/ContentRecord.h"

#include "db/file/NewFiles.h"
#include "db/file/PerPath.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavik::db {

namespace {

// The record's bytes: a mark, the verdict, the look it is of, the finding,
// and a sum of all before it.
constexpr char RecordMark[8] = {'T', 'a', 'v', 'i', 'k', 'C', 'k', '2'};
constexpr std::size_t FindingBytes = 400;
// Written to the file as it lies in memory, so a change of a field's size or place changes the
// file's format. `sum` stays last: sumOf() covers what lies before it.
struct RecordBytes {
    char mark[8];
    std::int32_t kind;
    std::int32_t findingLength;
    std::int64_t inode, size, modified, changed;
    unsigned char header[HeaderBytes];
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

// The record's bytes locked: the first by the desk that checks, the second
// by the desks waiting their turn for the database's write lock.
constexpr off_t CheckByte = 0, TurnByte = 1;

bool lockByte(int file, off_t at, short type) {
    // Zeroed because the F_OFD commands demand an l_pid of 0.
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = at;
    byte.l_len = 1;
    // F_OFD_SETLK does not wait: a byte another desk holds gives false at once, and only a call
    // broken off by a signal is repeated.
    while (::fcntl(file, F_OFD_SETLK, &byte) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Whether another open file description holds a lock on the byte.
bool lockedByOthers(int file, off_t at) {
    struct flock byte {};
    // Asks as a writer would, since a write lock conflicts with the read locks of waiting desks,
    // which a read lock would not reveal. A lock held through this same descriptor is not
    // reported.
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = at;
    byte.l_len = 1;
    return ::fcntl(file, F_OFD_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
}

// How long a desk about to take the write lock lets a waiting desk go first, at most.
constexpr auto MostLetFirst = std::chrono::milliseconds(100);

std::optional<ContentVerdict> parse(const RecordBytes& bytes) {
    // The length is tested here because the copy of the finding below relies on it: a negative one
    // would turn into a huge size. A new Kind needs the upper bound 3 raised, or its records are
    // taken for none.
    if (std::memcmp(bytes.mark, RecordMark, sizeof RecordMark) != 0 || bytes.sum != sumOf(bytes) ||
        bytes.findingLength < 0 || static_cast<std::size_t>(bytes.findingLength) > FindingBytes ||
        bytes.kind < 1 || bytes.kind > 3)
        return std::nullopt;
    ContentVerdict verdict;
    verdict.kind = static_cast<ContentVerdict::Kind>(bytes.kind);
    FileStamp stamp; // the device left out: each machine has its own number for a shared file
    stamp.inode = static_cast<ino_t>(bytes.inode);
    stamp.size = static_cast<off_t>(bytes.size);
    stamp.modified = bytes.modified;
    stamp.changed = bytes.changed;
    verdict.look.stamp = stamp;
    std::memcpy(verdict.look.header.data(), bytes.header, HeaderBytes);
    verdict.finding.assign(bytes.finding, static_cast<std::size_t>(bytes.findingLength));
    return verdict;
}

RecordBytes bytesOf(const ContentVerdict& verdict) {
    RecordBytes bytes{};
    std::memcpy(bytes.mark, RecordMark, sizeof RecordMark);
    bytes.kind = static_cast<std::int32_t>(verdict.kind);
    const FileStamp stamp = verdict.look.stamp.value_or(FileStamp{});
    bytes.inode = static_cast<std::int64_t>(stamp.inode);
    bytes.size = stamp.size;
    bytes.modified = stamp.modified;
    bytes.changed = stamp.changed;
    std::memcpy(bytes.header, verdict.look.header.data(), HeaderBytes);
    // Whole characters only: a cut one would leave the text not UTF-8.
    const std::string& finding = verdict.finding;
    // For 600 bytes of three-byte characters the cut starts at 400; byte 400 is a continuation
    // byte, byte 399 begins a character, so 399 bytes (133 characters) are kept. A finding that
    // fits skips the loop, which also keeps the index inside the text.
    std::size_t length = std::min(finding.size(), FindingBytes);
    while (length > 0 && length < finding.size() &&
           (static_cast<unsigned char>(finding[length]) & 0xC0) == 0x80)
        --length;
    bytes.findingLength = static_cast<std::int32_t>(length);
    std::memcpy(bytes.finding, finding.data(), length);
    bytes.sum = sumOf(bytes);
    return bytes;
}

PerPath<ContentRecord>& records() {
    static PerPath<ContentRecord> all;
    return all;
}

} // namespace

bool ContentVerdict::isOf(const FileLook& now) const {
    return look.stamp && now.stamp && look.stamp->inode == now.stamp->inode &&
           look.stamp->size == now.stamp->size && look.stamp->modified == now.stamp->modified &&
           look.header == now.header;
}

// With inode and header unchanged, a size gone from 8192 to 12288 gives true here and false in
// isOf(). Once the header differs too both are false, as a commit may have done it. A look without
// a stamp proves nothing and gives false.
bool ContentVerdict::writtenOverSince(const FileLook& now) const {
    return look.stamp && now.stamp && look.stamp->inode == now.stamp->inode && look.header == now.header &&
           (look.stamp->size != now.stamp->size || look.stamp->modified != now.stamp->modified);
}

bool ContentRecord::writtenOverSinceRecorded(const FileLook& now) {
    const auto recorded = read();
    return recorded && recorded->writtenOverSince(now);
}

ContentRecord& ContentRecord::of(const std::string& database) {
    return records().of(database);
}

void ContentRecord::forgetAll() {
    records().forgetAll();
}

ContentRecord::~ContentRecord() {
    if (file_ >= 0)
        ::close(file_); // its lock with it
}

// Called with mutex_ held. A failure leaves file_ at -1, so the next call tries again and finds a
// record made meanwhile.
bool ContentRecord::open(bool create) {
    if (file_ >= 0)
        return true;
    file_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file_ < 0 && errno == ENOENT && create) {
        // Made as the library makes every file, then opened for reading too
        // (another desk may have made it meanwhile).
        if (const int made = createExclusive(path_); made >= 0)
            ::close(made);
        file_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    struct stat info {};
    // Only a regular file is taken; with O_NOFOLLOW above, a symbolic link at the path is not
    // followed either.
    if (file_ >= 0 && (::fstat(file_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file_);
        file_ = -1;
    }
    return file_ >= 0;
}

std::optional<ContentVerdict> ContentRecord::read() {
    const std::lock_guard lock(mutex_);
    // The verdict in memory stands in only when the file cannot be opened. A file that opens but
    // is short or fails parse() gives none, even if this process wrote a verdict before.
    if (!open(false))
        return written_;
    RecordBytes bytes{};
    if (::pread(file_, &bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    return parse(bytes);
}

void ContentRecord::write(const ContentVerdict& verdict, bool create) {
    const std::lock_guard lock(mutex_);
    // Kept before the file is tried, so that read() has it when there is no record to open.
    written_ = verdict;
    if (!open(create))
        return;
    const RecordBytes bytes = bytesOf(verdict);
    // A write cut short leaves a mix of old and new bytes that fails the size or sum test on
    // reading, and so counts as no record.
    [[maybe_unused]] const auto written = ::pwrite(file_, &bytes, sizeof bytes, 0);
}

bool ContentRecord::beginCheck() {
    const std::lock_guard lock(mutex_);
    // True without a lock: held_ stays false, and endCheck() then has nothing to release.
    if (!open(true))
        return true; // each desk checks for itself
    held_ = lockByte(file_, CheckByte, F_WRLCK);
    return held_;
}

void ContentRecord::endCheck() {
    const std::lock_guard lock(mutex_);
    if (held_)
        lockByte(file_, CheckByte, F_UNLCK);
    held_ = false;
}

void ContentRecord::waitingTurn(bool waiting) {
    const std::lock_guard lock(mutex_);
    // This byte is apart from CheckByte, so a desk waiting its turn does not hold up one that
    // checks.
    if (open(false))
        lockByte(file_, TurnByte, waiting ? F_RDLCK : F_UNLCK);
}

void ContentRecord::letWaitingGoFirst() {
    const auto until = std::chrono::steady_clock::now() + MostLetFirst;
    for (;;) {
        {
            // Locked afresh each round and released before the sleep, so that other threads can
            // use the record meanwhile. With nobody waiting, the first round returns at once.
            const std::lock_guard lock(mutex_);
            if (!open(false) || !lockedByOthers(file_, TurnByte))
                return;
        }
        if (std::chrono::steady_clock::now() >= until)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

std::optional<std::int64_t> ContentRecord::fileSystemNow() {
    const std::lock_guard lock(mutex_);
    struct stat info {};
    // A null time pointer has the file system set the times to its own now, which fstat then reads
    // back; the record's bytes are untouched.
    if (!open(true) || ::futimens(file_, nullptr) != 0 || ::fstat(file_, &info) != 0)
        return std::nullopt;
    // Nanoseconds since the epoch: 5 s and 20 ns give 5000000020. The cast comes first so that the
    // product is made in 64 bits.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

} // namespace tavik::db

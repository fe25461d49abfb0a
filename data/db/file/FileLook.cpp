#include "db/file/FileLook.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <time.h>

namespace tavik::db {

std::optional<FileStamp> FileStamp::of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim),
                     nanoseconds(info.st_ctim)};
}

bool FileStamp::settled() const {
    // A coarse clock tick is a few milliseconds; file times come from the
    // same wall clock as this one (on a shared file system, from the
    // server's, when a skew merely makes the check run more often).
    constexpr std::int64_t Tick = 50'000'000;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return changed + Tick < nowNs && modified + Tick < nowNs;
}

bool startsAsDatabase(const unsigned char* bytes, std::size_t count) {
    constexpr char Start[] = "SQLite format 3"; // with its NUL, the first 16 bytes
    return std::memcmp(bytes, Start, std::min(count, sizeof Start)) == 0;
}

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
           bytes[3];
}

std::optional<std::string> disagreement(const FileHeader& header, off_t size) {
    if (!startsAsDatabase(header.data()))
        return std::nullopt; // no database's header: SQLite itself says what the file is
    const std::uint32_t stored = std::uint32_t{header[16]} << 8 | header[17];
    const std::int64_t pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "文件头的页大小 " + std::to_string(stored) + " 不是数据库的页大小";
    if (size % pageSize != 0)
        return "文件大小 " + std::to_string(size) + " 字节不是整页（每页 " + std::to_string(pageSize) +
               " 字节）";
    const bool pageCountValid = std::memcmp(&header[92], &header[24], 4) == 0;
    const std::int64_t pages = bigEndian(&header[28]);
    if (pageCountValid && pages * pageSize > size)
        return "文件头记录 " + std::to_string(pages) + " 页，文件却只有 " + std::to_string(size / pageSize) +
               " 页";
    return std::nullopt;
}

FileLook::Shape FileLook::shape() const {
    if (!stamp)
        return Shape::Missing;
    if (stamp->size == 0)
        return Shape::Empty;
    if (stamp->size < HeaderBytes) {
        // The start of a database, cut short; a text or other file of a few
        // bytes is no copy of one (its opening says what it is).
        return startsAsDatabase(header.data(), static_cast<std::size_t>(stamp->size)) ? Shape::Short
                                                                                      : Shape::Whole;
    }
    if (disagreement(header, stamp->size))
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
        return *disagreement(header, stamp->size);
    case Shape::Whole:
        break;
    }
    return "文件大小与文件头相符";
}

std::optional<std::uint32_t> FileLook::counter() const {
    if (shape() != Shape::Whole || !startsAsDatabase(header.data()) ||
        std::memcmp(&header[92], &header[24], 4) != 0)
        return std::nullopt;
    return bigEndian(&header[24]);
}

bool FileLook::sameAs(const FileLook& other) const {
    if (!stamp || !other.stamp)
        return !stamp && !other.stamp;
    return stamp->sameAs(*other.stamp) && header == other.header;
}

bool commitsBetween(const FileLook& before, const FileLook& after) {
    // The most commits one look may find since the one before.
    constexpr std::uint32_t MostCommits = 10'000;
    if (!before.stamp || !after.stamp || before.stamp->inode != after.stamp->inode)
        return false;
    const auto was = before.counter(), is = after.counter();
    if (!was || !is)
        return false;
    const std::uint32_t ahead = *is - *was; // unsigned: a counter that went back is far ahead
    return ahead >= 1 && ahead <= MostCommits;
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
        look.stamp = FileStamp::of(path); // none, or a file its opening will say why it cannot open
        return look;
    }
    std::optional<FileLook> taken;
    if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK) {
        look.stamp = FileStamp::of(path);
        const int rc = file->pMethods->xRead(file, look.header.data(), HeaderBytes, 0);
        if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
            taken = look;
        file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    }
    file->pMethods->xClose(file);
    sqlite3_free_filename(name);
    return taken;
}

} // namespace tavik::db

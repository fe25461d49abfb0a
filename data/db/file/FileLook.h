#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tavik::db {

// What the file at a path is now: which file, its size and when its content
// and its inode last changed. Two equal stamps of one file mean nothing
// wrote to it in between (but see settled()). None when there is no file.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds of the file system's clock
    std::int64_t changed = 0;

    static std::optional<FileStamp> of(const std::string& path);
    bool operator==(const FileStamp&) const = default;
    // The same file with the same content, by all but the device (a file
    // shared over the network has another device number at each machine).
    bool sameAs(const FileStamp& other) const {
        return inode == other.inode && size == other.size && modified == other.modified &&
               changed == other.changed;
    }
    // When anything last changed the file: its content, or its inode (a copy
    // that puts the source's modification time back still moves this).
    std::int64_t lastChange() const { return modified > changed ? modified : changed; }
    // Whether the stamp can tell a later write: file times are kept to a
    // clock tick, so a file written a moment ago may be written again within
    // the same tick and keep its stamp.
    bool settled() const;
};

// The first bytes of a database file, its header, as SQLite keeps it.
constexpr int HeaderBytes = 100;
using FileHeader = std::array<unsigned char, HeaderBytes>;
// Whether the first `count` of `bytes` (up to 16) are those every SQLite
// database starts with: "SQLite format 3" and its NUL.
bool startsAsDatabase(const unsigned char* bytes, std::size_t count = 16);
// A number as SQLite keeps it in the header: four bytes, big-endian.
std::uint32_t bigEndian(const unsigned char* bytes);
// What the file format itself says against a file of `size` bytes whose
// header is `header` (a copy caught between its first page and its last,
// or cut short): its page size is none SQLite writes, its size is no whole
// number of pages, or it is shorter than the page count the header gives
// (bytes 28-31, valid while bytes 92-95 repeat the change counter); nothing
// when they agree or the file does not start as a database. A file longer
// than its header's pages agrees: a copy of a smaller file written over a
// larger one without shortening it leaves the old file's end beyond the
// pages, which SQLite does not read and cuts off at its next commit.
std::optional<std::string> disagreement(const FileHeader& header, off_t size);

// What the file at a path looks like at one moment when no desk's commit is
// half written (under a read lock): its stamp and its header.
struct FileLook {
    std::optional<FileStamp> stamp; // none: no file at the path
    FileHeader header{};

    // What a copy under way leaves (nothing yet, the start of a database's
    // header, fewer bytes than its header's pages), or a database whole as
    // far as its header tells: Whole is also a file that does not start as
    // a database at all (its opening says what it is).
    enum class Shape { Missing, Empty, Short, Disagreeing, Whole };
    Shape shape() const;
    // What the header says against the size, for Disagreeing; otherwise the
    // shape in words, for a refusal's details.
    std::string said() const;
    // The header's change counter, for a whole database's whose bytes 92-95
    // repeat it (every commit writes both; a copy's first page carries the
    // copied file's).
    std::optional<std::uint32_t> counter() const;
    // The same file with the same content: stamp (all but the device) and
    // header alike.
    bool sameAs(const FileLook& other) const;
};

// The one rule for a change of the file that is other desks' commits, not a
// copy: the same file (inode), a whole database before and after, and the
// change counter moved on by a little -- every commit moves it by one, and a
// copy's first page carries the copied file's counter, hardly ever a little
// ahead of the file's own (a backup is behind it). Every part of the guard
// that tells commits from copies asks this.
bool commitsBetween(const FileLook& before, const FileLook& after);

// Looks at the file at `path` under a moment's read lock of its own, the
// lock every desk takes to read (SQLite's), so that no commit of another desk
// is half written meanwhile; none when a desk's commit holds the file.
// Never throws.
std::optional<FileLook> lookUnderReadLock(const std::string& path) noexcept;

} // namespace tavik::db

#include "db/file/NewFiles.h"

#include "db/DbError.h"

#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tavik::db {

namespace {

// Whether this process's user is in `group`: its own group or one of its others.
bool ownGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    return listed > 0 && std::find(groups.begin(), groups.begin() + listed, group) != groups.begin() + listed;
}

constexpr const char* Scratch = ".part-";
constexpr std::size_t RandomLetters = 12;
constexpr const char* Journal = "-journal"; // SQLite's, beside a scratch database

// Where the part of the next new file's name comes from: the system's
// random source, unless a test steers it.
std::function<std::string()>& steeredNames() {
    static std::function<std::string()> names;
    return names;
}

// Twelve letters and digits from the system's random source: no one can
// choose the name first (some 10^21 of them).
std::string randomName(const std::string& operation) {
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[RandomLetters];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t filled = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (filled > 0)
            got += static_cast<std::size_t>(filled);
        else if (errno != EINTR)
            throw DbError(operation, SQLITE_CANTOPEN, "无法取得随机数：" + systemErrorText(errno));
    }
    std::string name;
    for (const unsigned char byte : bytes)
        name += Letters[byte % (sizeof Letters - 1)];
    return name;
}

// The maker's lock: one byte at the start of the file, held by the open
// file description. SQLite locks bytes a gigabyte into a database file, with
// locks of the process that any close of the file in the process drops;
// this lock is apart from those, and lasts until its own descriptor closes.
// A reader's lock (taken by a desk that cleans up) conflicts with it.
bool lockFirstByte(int descriptor, short type, bool wait) {
    struct flock byte {};
    byte.l_type = type;
    byte.l_whence = SEEK_SET;
    byte.l_start = 0;
    byte.l_len = 1;
    for (;;) {
        if (::fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &byte) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether `path` names the file open on `descriptor` (not removed, nor
// something else renamed there).
bool names(const std::string& path, int descriptor) {
    struct stat opened {
    }, named{};
    return ::fstat(descriptor, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The files this process is making now, by device and inode: a desk that
// cleans up never opens one of its own (closing it would drop the locks
// SQLite holds on it in this process).
class Making {
public:
    void add(int descriptor) {
        if (const auto file = identity(descriptor)) {
            std::lock_guard lock(mutex_);
            files_.insert(*file);
        }
    }
    void remove(int descriptor) {
        if (const auto file = identity(descriptor)) {
            std::lock_guard lock(mutex_);
            files_.erase(*file);
        }
    }
    bool holds(const struct stat& info) {
        std::lock_guard lock(mutex_);
        return files_.contains({info.st_dev, info.st_ino});
    }

private:
    using File = std::pair<dev_t, ino_t>;
    static std::optional<File> identity(int descriptor) {
        struct stat info {};
        if (::fstat(descriptor, &info) != 0)
            return std::nullopt;
        return File{info.st_dev, info.st_ino};
    }
    std::mutex mutex_;
    std::set<File> files_;
};

Making& making() {
    static Making files;
    return files;
}

// Puts `file` at `target` unless something has that name: false, with errno
// EEXIST, then.
bool placeWithoutReplacing(const std::string& file, const std::string& target) {
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename without replacing: a second name
    // (which a taken name refuses), then the first taken away.
    if (::link(file.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(file.c_str());
    return true;
}

// Whether `name` (a file's name in a folder) is the scratch name of a file
// made beside `base`: "<base>.part-" or "<base>.<anything>.part-", then the
// twelve letters and digits.
bool scratchNameOf(std::string_view name, std::string_view base) {
    if (!name.starts_with(base) || name.size() <= base.size() || name[base.size()] != '.')
        return false;
    const std::string_view scratch(Scratch);
    if (name.size() < base.size() + scratch.size() + RandomLetters)
        return false;
    const std::string_view letters = name.substr(name.size() - RandomLetters);
    const std::string_view before = name.substr(0, name.size() - RandomLetters);
    return before.ends_with(scratch) && before.size() >= base.size() + scratch.size() &&
           std::all_of(letters.begin(), letters.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Puts `file` under the first of nameOf(1), nameOf(2) ... that nothing
// has: the name it took, or empty with errno set.
std::string placeUnderFirstFree(const std::string& file, const std::function<std::string(int n)>& nameOf) {
    // No look before: a name taken, even by a link leading nowhere, refuses
    // the placing itself, whenever it was taken; then the next one.
    for (int n = 1;; ++n) {
        std::string target = nameOf(n);
        if (placeWithoutReplacing(file, target))
            return target;
        if (errno != EEXIST)
            return {};
    }
}

// Removes the scratch file at `path` (and its journal), made for `madeFor`,
// unless its maker still holds it, or puts it where `keep` says: a desk
// that takes the maker's lock knows no maker is left, and settles the file
// while holding it, so a maker that created the file a moment before and
// waits for the lock finds its file gone.
void settleIfAbandoned(const std::string& path, const std::string& madeFor, const AbandonedFileNames& keep) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || making().holds(info))
        return;
    const int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    try {
        if (lockFirstByte(file, F_RDLCK, false) && names(path, file)) {
            if (const auto nameOf = keep ? keep(path, madeFor) : nullptr) {
                placeUnderFirstFree(path, nameOf);
            } else {
                ::unlink((path + Journal).c_str());
                ::unlink(path.c_str());
            }
        }
    } catch (const std::exception&) {
        // left as it is, for the next desk that cleans up
    }
    ::close(file);
}

} // namespace

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

unsigned newFileMode(const std::string& folder, gid_t group) {
    struct stat info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && (info.st_mode & S_ISGID) &&
        ownGroup(group))
        return 0660;
    return 0600;
}

int createExclusive(const std::string& path) {
    // O_EXCL refuses any name taken, a symbolic link among them.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return -1;
    // The group the file was given (in a set-group-ID folder, the folder's
    // as it was at this very moment) decides, not the folder's as seen
    // before; then exactly these bits, whatever the umask.
    struct stat info {};
    if (::fstat(file, &info) != 0 || ::fchmod(file, newFileMode(folderOf(path), info.st_gid)) != 0) {
        const int error = errno;
        ::close(file);
        ::unlink(path.c_str());
        errno = error;
        return -1;
    }
    return file;
}

NewFile::~NewFile() {
    end();
}

NewFile::NewFile(NewFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)),
      finished_(other.finished_) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        end();
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
        finished_ = other.finished_;
    }
    return *this;
}

void NewFile::end() noexcept {
    if (descriptor_ < 0)
        return;
    if (!finished_)
        discard();
    making().remove(descriptor_);
    ::close(descriptor_); // the lock goes with it
    descriptor_ = -1;
}

bool NewFile::stillNamed() const {
    return descriptor_ >= 0 && names(path_, descriptor_);
}

int NewFile::sync() const {
    return ::fsync(descriptor_) == 0 ? 0 : errno;
}

void NewFile::startWriting() const {
    // Only a hint: a failure shows in sync().
    ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void NewFile::discard() noexcept {
    if (descriptor_ < 0)
        return;
    // Unplaced, whatever has its name goes: something swapped in under it is
    // never placed, nor left for anyone to take for this file.
    if (!finished_ || names(path_, descriptor_)) {
        ::unlink((path_ + Journal).c_str());
        ::unlink(path_.c_str());
    }
    finished_ = true;
}

int NewFile::replace(const std::string& target) {
    if (!stillNamed())
        return EEXIST;
    if (::rename(path_.c_str(), target.c_str()) != 0)
        return errno;
    path_ = target;
    finished_ = true;
    return 0;
}

int NewFile::placeNew(const std::string& target) {
    if (!stillNamed())
        return EEXIST;
    if (!placeWithoutReplacing(path_, target))
        return errno;
    path_ = target;
    finished_ = true;
    return 0;
}

std::string NewFile::placeNew(const std::function<std::string(int n)>& nameOf) {
    if (!stillNamed()) {
        errno = EEXIST;
        return {};
    }
    std::string placed = placeUnderFirstFree(path_, nameOf);
    if (!placed.empty()) {
        path_ = placed;
        finished_ = true;
    }
    return placed;
}

void NewFile::leave() noexcept {
    finished_ = true;
    end();
}

std::string firstFreeName(const std::function<std::string(int n)>& nameOf, int& n) {
    for (;; ++n) {
        std::string path = nameOf(n);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? path : std::string();
    }
}

void steerNewFileNames(std::function<std::string()> names) {
    steeredNames() = std::move(names);
}

NewFile createFileBeside(const std::string& target, const std::string& operation) {
    // A name something took meanwhile (another desk's file, a planted link)
    // is passed over for the next; a folder full of taken names ends it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            target + Scratch + (steeredNames() ? steeredNames()() : randomName(operation));
        const int descriptor = createExclusive(path);
        if (descriptor < 0) {
            if (errno != EEXIST)
                break;
            continue;
        }
        // A desk cleaning up may have opened the file before it was locked,
        // found it unlocked and removed it: then it is made afresh. (A file
        // system without these locks keeps every scratch file from being
        // cleaned up -- no desk can take the lock there either -- never one
        // from being made.)
        if (!lockFirstByte(descriptor, F_WRLCK, true) && errno != EINVAL && errno != ENOLCK) {
            const int error = errno;
            ::close(descriptor);
            ::unlink(path.c_str());
            errno = error;
            break;
        }
        if (!names(path, descriptor)) {
            ::close(descriptor);
            continue;
        }
        making().add(descriptor);
        return NewFile(descriptor, path);
    }
    throw DbError(operation, SQLITE_CANTOPEN, systemErrorText(errno) + "：" + target);
}

void removeAbandonedFiles(const std::string& target, const AbandonedFileNames& keep) noexcept {
    try {
        const std::string folder = folderOf(target);
        const std::string base = std::filesystem::path(target).filename().string();
        std::vector<std::string> found;
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing)) {
                std::string_view name = entry->d_name;
                if (name.ends_with(Journal))
                    name.remove_suffix(std::strlen(Journal));
                if (scratchNameOf(name, base))
                    found.emplace_back(entry->d_name);
            }
            ::closedir(listing);
        }
        for (const std::string& name : found) {
            const std::string path = folder + '/' + name;
            if (!name.ends_with(Journal)) {
                const std::size_t scratch = name.rfind(Scratch);
                settleIfAbandoned(path, folder + '/' + name.substr(0, scratch), keep);
                continue;
            }
            // A journal whose database is gone: its maker removed that
            // first, or was killed between the two.
            struct stat info {};
            const std::string database = path.substr(0, path.size() - std::strlen(Journal));
            if (::lstat(database.c_str(), &info) != 0 && errno == ENOENT)
                ::unlink(path.c_str());
        }
    } catch (const std::exception&) {
        // left for the next desk that cleans up
    }
}

} // namespace tavik::db

#pragma once

// Making and placing every new file: the database made by tavik-createdb,
// backups, the copy a restore keeps and the content it brings back, and the
// program's files (app/ui/NewFiles.h). One way for all of them: created
// exclusively with the mode newFileMode() gives, written beside its target
// under a scratch name of its own, put in place only once complete, and
// removed when it is not.

#include <sys/types.h>

#include <functional>
#include <string>

namespace tavik::db {

// The folder holding `path` ("." for a name without one).
std::string folderOf(const std::string& path);

// The permissions of a file the library creates in `folder` (a database, a
// backup, the copy a restore keeps, every file the program writes), given
// `group`, the group the file was made with: 0600, its owner's only (it
// holds members' names, ID numbers, phones and balances), or 0660 where the
// folder has its set-group-ID bit, the usual sign of a folder whose group is
// meant to share its files (desks running as different users of one group),
// and the group -- in such a folder, the folder's -- is one of this user's.
// A folder another user set up for a group of theirs keeps the file from
// that group. SQLite gives a journal the permissions of its database.
unsigned newFileMode(const std::string& folder, gid_t group);

// Creates the file at `path` for writing, readable as newFileMode() says:
// only a new one (O_EXCL: a name anything holds, a symbolic link even
// leading nowhere included, is refused with EEXIST), never through a link.
// The descriptor, or -1 with errno set and nothing left behind.
int createExclusive(const std::string& path);

// A file being made beside its target: "<target>.part-" and twelve random
// letters and digits, created as createExclusive() creates. While it lives,
// its maker holds a lock on it (an open file description's lock on its
// first byte, apart from the bytes SQLite locks, and kept whatever other
// descriptor of the file the process closes), by which any desk tells it
// from one whose maker is gone (removeAbandonedFiles). Unless it is placed,
// it is removed when it ends, with the journal SQLite may have left beside
// it.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int descriptor() const { return descriptor_; }
    const std::string& path() const { return path_; }

    // Whether its name still names it: not removed, nor something swapped in.
    bool stillNamed() const;
    // Writes what it holds to the disk (fsync): 0, or the errno.
    int sync() const;
    // Starts writing what it holds so far to the disk, without waiting for
    // it, so that the sync() at its end has less left to wait for.
    void startWriting() const;
    // Puts it at `target`, replacing whatever has that name (a link is
    // replaced, not followed): 0, or the errno. Only while its own name still
    // names it: something swapped in under that name is removed, never
    // placed (EEXIST).
    int replace(const std::string& target);
    // Puts it at `target` unless something has that name (a link leading
    // nowhere counts): the placing itself refuses a taken name (renameat2
    // RENAME_NOREPLACE, or where the file system cannot, a hard link). 0, or
    // the errno (EEXIST for a name taken). Only while its own name names it,
    // as replace().
    int placeNew(const std::string& target);
    // Puts it under the first of nameOf(1), nameOf(2) ... that nothing has,
    // as placeNew(target), taking the next whenever another took the name.
    // The name it took, or empty with errno set.
    std::string placeNew(const std::function<std::string(int n)>& nameOf);
    // Removes it, placed or not (a placed one while the name still names it).
    void discard() noexcept;
    // Lets go of it unplaced, as a maker killed would: it stays under its
    // name, unlocked, for removeAbandonedFiles() to settle.
    void leave() noexcept;

private:
    friend NewFile createFileBeside(const std::string& target, const std::string& operation);
    NewFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
    void end() noexcept;

    int descriptor_ = -1;
    std::string path_;
    bool finished_ = false; // placed or discarded
};

// The first of nameOf(n), nameOf(n + 1) ... that nothing has (a link leading
// nowhere counts), n moved on to it; empty (errno set) when a name cannot be
// looked at.
std::string firstFreeName(const std::function<std::string(int n)>& nameOf, int& n);

// A new file beside `target`, under a name no one else can have chosen first
// (a name taken meanwhile is passed over for another). Throws DbError naming
// `operation`.
NewFile createFileBeside(const std::string& target, const std::string& operation);

// What becomes of a file left by a maker that is gone, given its path and
// the target it was made for (its path without ".part-…"): the names to put
// it under (as NewFile::placeNew takes them), or none to remove it. Throwing
// leaves it as it is, for another time.
using AbandonedFileNames =
    std::function<std::function<std::string(int n)>(const std::string& path, const std::string& madeFor)>;

// Removes the files left beside `target` by makers that are gone (a desk
// killed, or one whose disk failed as it cleaned up): "<target>.part-…" and
// "<target>.<anything>.part-…", with their journals, but those `keep` gives
// names to, which are put there instead. A file whose maker still holds it
// is kept. Never throws.
void removeAbandonedFiles(const std::string& target, const AbandonedFileNames& keep = {}) noexcept;

// For tests: the part of new files' names after ".part-" comes from `names`
// (an empty function: from the random source again), so that a test can
// plant something under a name before it is chosen.
void steerNewFileNames(std::function<std::string()> names);

} // namespace tavik::db

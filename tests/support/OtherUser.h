#pragma once

// Another user of the machine, as a desk logged in under another name: a
// folder that user set up for a group of theirs, and what a process of
// theirs can read, so that a test sees what a file's permissions give other
// users, not what root may do. Both need a test running as root (here and in
// CI); elsewhere they say they cannot, and the test skips.

#include "support/Desks.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tavik::test {

// IDs no account of this machine has: a test running as root may give
// files and folders to them, and run a process under them.
inline constexpr uid_t OtherUser = 47011;
inline constexpr gid_t OtherGroup = 47011;

// Gives `folder` to the other user and their group, shared by that group as
// a desk's user sets a folder up (set-group-ID: new files take its group;
// 02770). False where this process may not.
inline bool giveToOtherGroup(const std::string& folder) {
    return ::chown(folder.c_str(), OtherUser, OtherGroup) == 0 && ::chmod(folder.c_str(), 02770) == 0;
}

// What happens when the other user, as a member of `group` only, opens the
// file `name` in `folder` for reading, in a process of their own: 0 when it
// opens, else the errno. The process reaches the folder through a
// descriptor this one opened, so the folders above it, which a test's
// temporary folder may keep that user out of, play no part. -1 where this
// process cannot run one as another user.
inline int readAsOtherUser(gid_t group, const std::string& folder, const std::string& name) {
    const int at = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return -1;
    const int outcome = runDesks(1, [&](int) {
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(OtherUser) != 0)
            return 255;
        const int file = ::openat(at, name.c_str(), O_RDONLY | O_CLOEXEC);
        return file >= 0 ? 0 : errno;
    })[0];
    ::close(at);
    return outcome == 255 ? -1 : outcome;
}

} // namespace tavik::test

#pragma once

// A file put over the database the ways a person does it with the usual
// commands, whole or cut short, byte for byte as those commands leave it.

#include "db/file/FileGuard.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavik::test {

enum class CopyWay {
    Truncating,        // cp, cat >: the file emptied, then written from its start
    KeepingTimes,      // cp -p: the same, then the source's modification time put back
    WithoutTruncating, // dd conv=notrunc, rsync --inplace: written over from its start, never emptied
    Renamed,           // mv: another file renamed over it
};

inline const char* nameOf(CopyWay way) {
    switch (way) {
    case CopyWay::Truncating:
        return "cp";
    case CopyWay::KeepingTimes:
        return "cp -p";
    case CopyWay::WithoutTruncating:
        return "dd conv=notrunc";
    case CopyWay::Renamed:
        return "mv";
    }
    return "";
}

// Puts the bytes of `from` from `begin` to `end` (all of it by default) at
// the same place of `to`, in `way`: a copy's first part truncates `to` if
// the way does. Call it from a process that keeps no connection to `to`:
// closing a descriptor of a file drops the locks the process holds on it.
inline void copyOver(const std::string& from, const std::string& to, CopyWay way, std::size_t begin = 0,
                     std::size_t end = std::string::npos) {
    const std::string content = readTextFile(from);
    end = std::min(end, content.size());
    const std::string target = way == CopyWay::Renamed ? to + ".new" : to;
    const bool truncates = begin == 0 && way != CopyWay::WithoutTruncating;
    const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | (truncates ? O_TRUNC : 0), 0600);
    if (file < 0)
        return;
    for (std::size_t written = begin; written < end;) {
        const ssize_t n =
            ::pwrite(file, content.data() + written, end - written, static_cast<off_t>(written));
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    if (way == CopyWay::KeepingTimes) {
        struct stat source {};
        ::stat(from.c_str(), &source);
        const timespec times[2] = {source.st_atim, source.st_mtim};
        ::futimens(file, times);
    }
    ::close(file);
    if (way == CopyWay::Renamed)
        std::filesystem::rename(target, to);
}

// Waits as long as a file put in place must be left as it is before it is
// no copy filling it any more (FileGuard.h): the stillness and a whole
// patience, the longest a file a copy has only begun is waited for.
inline void leaveAsItIs() {
    const db::CopyWait wait = db::copyWait();
    std::this_thread::sleep_for(wait.settled + wait.patience);
}

} // namespace tavik::test

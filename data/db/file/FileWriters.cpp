/*
 * Finds the other processes that have a file open for writing by walking /proc. The path is
 * reduced to a device and inode, which are compared with every descriptor the system lets this
 * process examine; a match counts if its open flags allow writing and the process is no desk.
 * Whatever cannot be read is passed over, so an empty list does not prove that nobody is writing.
 */
#include "db/file/FileWriters.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavik::db {

namespace {

// A file of /proc, whole; empty when it cannot be read.
std::string procText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    // Streamed to the end because files in /proc report a size of 0, so their length cannot be
    // asked beforehand.
    text << in.rdbuf();
    return text.str();
}

// The name this library's file starts with ("libTavikDll.so"), whatever
// version a desk runs: how a desk's process is known.
const std::string& libraryName() {
    static const std::string name = [] {
        Dl_info info{};
        // The address of a function in this library leads the loader to the file it was loaded
        // from.
        if (dladdr(reinterpret_cast<void*>(&programsWriting), &info) == 0 || !info.dli_fname)
            return std::string();
        std::string file = std::filesystem::path(info.dli_fname).filename().string();
        // Cuts what follows the suffix: libTavikDll.so.1.2 becomes libTavikDll.so.
        if (const auto so = file.find(".so"); so != std::string::npos)
            file.resize(so + 3);
        return file;
    }();
    return name;
}

bool isDesk(const std::string& process) {
    const std::string& library = libraryName();
    // An empty name would match every mapped path, and every process would pass for a desk.
    if (library.empty())
        return false;
    std::ifstream maps("/proc/" + process + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        // Only the start of the file name is compared, so a version after .so still matches.
        if (slash != std::string::npos && line.compare(slash + 1, library.size(), library) == 0)
            return true;
    }
    return false;
}

// Whether the process holds the file (`device`, `inode`) open for writing.
bool holdsForWriting(const std::string& process, dev_t device, ino_t inode) {
    const std::string folder = "/proc/" + process + "/fd";
    DIR* fds = ::opendir(folder.c_str());
    if (!fds)
        return false; // another user's, or gone
    bool writing = false;
    while (const dirent* fd = ::readdir(fds)) {
        // With flags 0 the link is followed to the open file itself, so it is known by inode even
        // if its path has since changed.
        struct stat info {};
        if (fd->d_name[0] == '.' || ::fstatat(::dirfd(fds), fd->d_name, &info, 0) != 0 ||
            info.st_dev != device || info.st_ino != inode)
            continue;
        const std::string fdinfo = procText("/proc/" + process + "/fdinfo/" + fd->d_name);
        const auto at = fdinfo.find("flags:");
        if (at == std::string::npos)
            continue;
        // The flags are octal, after the six characters of the label: 0100001 masked with
        // O_ACCMODE leaves 1, write only, and 0100002 leaves 2, read and write.
        const long flags = std::strtol(fdinfo.c_str() + at + 6, nullptr, 8);
        if ((flags & O_ACCMODE) != O_RDONLY) {
            writing = true;
            // Leaves the loop rather than the function, so that the folder is still closed.
            break;
        }
    }
    ::closedir(fds);
    return writing;
}

} // namespace

std::vector<std::string> programsWriting(const std::string& path) noexcept {
    std::vector<std::string> found;
    try {
        struct stat file {};
        if (::stat(path.c_str(), &file) != 0)
            return found;
        DIR* processes = ::opendir("/proc");
        if (!processes)
            return found;
        const std::string self = std::to_string(::getpid());
        while (const dirent* entry = ::readdir(processes)) {
            const std::string process = entry->d_name;
            // Only folders named all in digits are processes.
            if (process.empty() || process.find_first_not_of("0123456789") != std::string::npos ||
                process == self)
                continue;
            // The descriptors are checked first, so the memory maps are read just for the few
            // processes that hold the file.
            if (!holdsForWriting(process, file.st_dev, file.st_ino) || isDesk(process))
                continue;
            // The name ends in a newline, and is empty if the process has ended meanwhile.
            std::string name = procText("/proc/" + process + "/comm");
            while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
                name.pop_back();
            found.push_back((name.empty() ? std::string("程序") : name) + "（进程 " + process + "）");
        }
        ::closedir(processes);
    } catch (...) {
        // nothing more could be read
    }
    // After a failure this still holds the programs found before it.
    return found;
}

} // namespace tavik::db

#pragma once

#include <string>
#include <vector>

namespace tavik::db {

// The programs that hold the file at `path` open for writing, other than
// desks (processes with this library loaded, this one included): a copy
// over the file (cp, dd, rsync --inplace, a file manager) holds it open
// until it is done, whatever its pauses. Each is said as its name and
// process number ("dd（进程 4242）"). Only what the system shows this user
// is seen: its own processes on this machine (/proc); a copy run by another
// user, or on another machine over a shared folder, is not. Reads every
// open file of this user's processes: milliseconds, so it is asked only
// before content in doubt is served or judged. Never throws.
std::vector<std::string> programsWriting(const std::string& path) noexcept;

} // namespace tavik::db

#pragma once

// How much memory the benchmark process holds: resident now, and the most it
// held since the peak was last reset (Linux's /proc/self/status); and a
// measurement made in a process of its own, so that no memory another
// benchmark freed (and the heap kept) is counted or reused.

#include <cstdio>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavik::bench {

// VmRSS or VmHWM of this process, in megabytes (0 when unknown).
inline double residentMegabytes(const std::string& field = "VmRSS") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0; // the figure is in kB
    return 0;
}

inline double peakResidentMegabytes() {
    return residentMegabytes("VmHWM");
}

// Starts the peak afresh from what is resident now.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs this program again with one argument (`--tavik-…=<name>`, handled in
// BenchMain.cpp) and the same environment; what it printed, or none when it
// could not run or failed.
inline std::optional<std::string> childOutput(const std::string& argument) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = "tavik_bench";
    char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// The child of a resident-size benchmark (ResidentBench.cpp): prints what
// one object of the named kind keeps resident; not 0 when there is none.
int runResidentChild(const std::string& name);

} // namespace tavik::bench

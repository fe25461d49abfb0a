#pragma once

// Several desks on one database file: each desk is a process of its own, as
// on the club's machines, so the file locks between them are real.

#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavik::test {

// Runs `desk(number)` in `count` child processes at once (numbers 0 ...
// count - 1) and waits for all of them. Each child's exit status is what its
// function returned; a child that died of a signal counts as 255. The
// children must not touch the test framework: they report by their status.
inline std::vector<int> runDesks(int count, const std::function<int(int)>& desk) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            int status = 255;
            try {
                status = desk(i);
            } catch (...) {
            }
            std::_Exit(status);
        }
        children.push_back(pid);
    }
    std::vector<int> statuses;
    for (pid_t pid : children) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            statuses.push_back(255);
        else
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    }
    return statuses;
}

} // namespace tavik::test

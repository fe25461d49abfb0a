#pragma once

// A desk killed at a chosen moment of its work: `work` runs in a child
// process, which is killed -- as a power cut or the task manager would end
// it -- the moment the file system sees it do something, or at a system
// call it makes. The children must not touch the test framework.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavik::test {

// Starts `work` in a child process, which exits with 0 when it returns and
// 1 when it throws.
inline pid_t startChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    return child;
}

// The child's status once it ended.
inline int statusOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

inline bool killedBy(int status, int signal) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

// Runs `work` in a child process, and `onSeen(child)` once, the moment a
// file in `folder` whose name `named` takes sees `events` (inotify's
// IN_CREATE, IN_MODIFY ...): within microseconds, while the child goes on
// with what it was doing (unless `onSeen` stops it). The child's status.
inline int whenSeen(const std::function<void()>& work, const std::string& folder,
                    const std::function<bool(std::string_view name)>& named, std::uint32_t events,
                    const std::function<void(pid_t child)>& onSeen) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), events) < 0)
        return -1;
    const pid_t child = startChild(work);
    alignas(inotify_event) char buffer[4096];
    int status = 0;
    for (bool seen = false; waitpid(child, &status, WNOHANG) == 0;) {
        pollfd ready{watch, POLLIN, 0};
        if (seen || poll(&ready, 1, 10) <= 0)
            continue;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got && !seen;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && named(event->name) && (event->mask & events)) {
                onSeen(child);
                seen = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    return status;
}

// `work` in a child process killed (SIGKILL) the moment a file in `folder`
// whose name `named` takes sees `events`. Whether it was killed (false: it
// ended first).
inline bool killedWhen(const std::function<void()>& work, const std::string& folder,
                       const std::function<bool(std::string_view name)>& named, std::uint32_t events) {
    return killedBy(whenSeen(work, folder, named, events, [](pid_t child) { kill(child, SIGKILL); }),
                    SIGKILL);
}

// Runs `work` in a child process that is killed the moment it makes the
// system call `call` (a seccomp filter ends it with SIGSYS before the call
// does anything). Whether it was killed there.
inline bool killedAtSystemCall(const std::function<void()>& work, long call) {
    return killedBy(
        statusOf(startChild([&] {
            sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
            if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                std::_Exit(2);
            work();
        })),
        SIGSYS);
}

} // namespace tavik::test

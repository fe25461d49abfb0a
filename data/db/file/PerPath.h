#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace tavik::db {

// One object of T for each path, kept for the process (never removed while
// it lives: a thread may be using it). A child process forked from this one
// makes its own: its parent's (their threads, their open file descriptions'
// locks) stay untouched, and are never destroyed there.
template <class T> class PerPath {
public:
    T& of(const std::string& path) {
        const std::lock_guard lock(mutex_);
        if (process_ != ::getpid()) {
            for (auto& [kept, object] : byPath_)
                object.release(); // the parent's
            byPath_.clear();
            process_ = ::getpid();
        }
        auto& object = byPath_[path];
        if (!object)
            object = std::make_unique<T>(path);
        return *object;
    }
    // Lets every object go (tests that switch files).
    void forgetAll() {
        const std::lock_guard lock(mutex_);
        if (process_ == ::getpid())
            byPath_.clear();
    }

private:
    std::mutex mutex_;
    pid_t process_ = 0;
    std::map<std::string, std::unique_ptr<T>> byPath_;
};

} // namespace tavik::db

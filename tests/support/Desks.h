#pragma once

// Several desks on one database file: each desk is a process of its own, as
// on the club's machines, so the file locks between them are real.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <sched.h>
#include <sys/mman.h>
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

// Lets desks start each round together, so that what one desk does meets
// what the other does at that very moment: made before runDesks(), in memory
// the desk processes share. A desk that does not arrive within 30 s (it
// failed) lets the others go on.
class DeskBarrier {
public:
    explicit DeskBarrier(int desks) : desks_(desks) {
        void* memory =
            mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        shared_ = memory == MAP_FAILED ? nullptr : new (memory) Shared;
    }
    ~DeskBarrier() {
        if (shared_)
            munmap(shared_, sizeof(Shared));
    }
    DeskBarrier(const DeskBarrier&) = delete;
    DeskBarrier& operator=(const DeskBarrier&) = delete;

    // In a desk: waits until every desk has arrived at this round.
    void arriveAndWait() {
        if (!shared_)
            return;
        const int round = shared_->round.load();
        if (shared_->arrived.fetch_add(1) + 1 == desks_) {
            shared_->arrived.store(0);
            shared_->round.fetch_add(1);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (shared_->round.load() == round && std::chrono::steady_clock::now() < until)
            sched_yield();
    }

private:
    struct Shared {
        std::atomic<int> arrived{0};
        std::atomic<int> round{0};
    };
    static_assert(std::atomic<int>::is_always_lock_free);
    int desks_;
    Shared* shared_ = nullptr;
};

// Memory the desk processes of a test share, zeroed: made before runDesks(),
// given back with munmap(&shared, sizeof shared).
template <class T> T& sharedByDesks() {
    void* memory = mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return *new (memory) T{};
}

} // namespace tavik::test

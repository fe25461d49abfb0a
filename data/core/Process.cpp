/*
 * The first call registers a fork handler and stores the ID in an atomic; later calls only load
 * it, and the handler refreshes it in each forked child.
 */
#include "core/Process.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace tavik {

namespace {
std::atomic<pid_t> processId{0};

void readAgainInChild() {
    processId.store(::getpid(), std::memory_order_relaxed);
}
} // namespace

pid_t thisProcess() noexcept {
    static const bool watched = [] {
        pthread_atfork(nullptr, nullptr, readAgainInChild);
        processId.store(::getpid(), std::memory_order_relaxed);
        return true;
    }();
    (void)watched;
    return processId.load(std::memory_order_relaxed);
}

} // namespace tavik

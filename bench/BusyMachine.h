#pragma once

// A busy machine for the benchmarks: with $TAVIK_BENCH_BUSY set to a number
// N, the runner starts N processes that each keep a processor busy walking
// 64 MB of their own memory (so they also crowd the caches and the memory
// bus, as other programs of a busy desk or a build beside it do), and stops
// them when the run ends. The figures of such a run are the "busy" ones;
// compare them with a run without it on the same build.

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavik::bench {

class BusyMachine {
public:
    BusyMachine() {
        const char* setting = std::getenv("TAVIK_BENCH_BUSY");
        const int processes = setting ? std::atoi(setting) : 0;
        for (int i = 0; i < processes; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the run
                keepBusy();
            }
            if (child > 0)
                children_.push_back(child);
        }
    }
    ~BusyMachine() {
        for (const pid_t child : children_)
            kill(child, SIGKILL);
        for (const pid_t child : children_)
            waitpid(child, nullptr, 0);
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    [[noreturn]] static void keepBusy() {
        constexpr std::size_t Bytes = std::size_t{64} << 20;
        std::vector<std::uint64_t> memory(Bytes / sizeof(std::uint64_t), 1);
        std::uint64_t state = 88172645463325252ULL;
        for (;;) {
            // A cache line at a time, in an order the prefetcher cannot follow.
            for (std::size_t step = 0; step < memory.size() / 8; ++step) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                memory[(state % (memory.size() / 8)) * 8] += state;
            }
        }
    }

    std::vector<pid_t> children_;
};

} // namespace tavik::bench

/*
 * Gives the local date and time and a steady count of seconds, both steered by tests through
 * process-wide state behind one mutex. now() returns the fixed time if one is set, otherwise the
 * system's local time. elapsed() adds the advanced seconds to the held or current steady reading.
 */
#include "core/Clock.h"

#include <ctime>
#include <mutex>

namespace tavik {

namespace {
std::mutex clockMutex;
std::optional<DateTime> fixedTime;
std::chrono::seconds elapsedAdvanced{0};
std::optional<std::chrono::seconds> elapsedHeldAt;

std::chrono::seconds steadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}
} // namespace

DateTime Clock::now() {
    {
        std::lock_guard lock(clockMutex);
        if (fixedTime)
            return *fixedTime;
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Clock::setFixed(std::optional<DateTime> fixed) {
    std::lock_guard lock(clockMutex);
    fixedTime = fixed;
}

std::chrono::seconds Clock::elapsed() {
    const auto steady = steadySeconds();
    std::lock_guard lock(clockMutex);
    return elapsedHeldAt.value_or(steady) + elapsedAdvanced;
}

void Clock::holdElapsed(bool held) {
    const auto steady = steadySeconds();
    std::lock_guard lock(clockMutex);
    // Holding again while held moves the held reading up to the present; release keeps what was
    // advanced.
    if (held)
        elapsedHeldAt = steady;
    else
        elapsedHeldAt.reset();
}

void Clock::advanceElapsed(std::chrono::seconds by) {
    std::lock_guard lock(clockMutex);
    elapsedAdvanced += by;
}

} // namespace tavik

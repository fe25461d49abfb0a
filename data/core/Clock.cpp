#include "core/Clock.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace tavik {

namespace {
std::mutex clockMutex;
std::optional<DateTime> fixedTime;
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

} // namespace tavik

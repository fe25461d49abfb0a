#pragma once

#include "core/DateText.h"

#include <chrono>
#include <optional>

namespace tavik {

// The one source of "now" for the library and the program. Reminders,
// day counts and document numbers read it, so tests can fix the time.
class Clock {
public:
    static DateTime now();
    static DateTime today() { return now().startOfDay(); }
    // A fixed time for tests; no value returns to the system clock.
    static void setFixed(std::optional<DateTime> fixed);

    // The time this process has seen pass, on a clock nobody sets: a span
    // the process measures itself (how long a desk has watched a count
    // unchanged) by now()'s readings would end at once when the date is
    // set on, and never when it is set back.
    static std::chrono::seconds elapsed();
    // For tests: elapsed() moves on by `by`, as if that much time had passed.
    static void advanceElapsed(std::chrono::seconds by);
    // For tests: elapsed() stands still but for advanceElapsed() while held,
    // so that a test's own running time (across a second's turn) adds nothing.
    static void holdElapsed(bool held);
};

} // namespace tavik

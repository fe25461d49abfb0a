#pragma once

#include "core/DateText.h"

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
};

} // namespace tavik

#pragma once

// The reading of libpq's trace (PQtrace with PQTRACE_SUPPRESS_TIMESTAMPS)
// that the benches and the server's tests share.

#include <string_view>

namespace tavik::tools {

// The round trips a trace's text shows: the messages the desk sent that
// wait for the server's answer (a pipeline's or an extended query's Sync, a
// plain Query). A line reads: F <TAB> length <TAB> message <TAB> fields.
inline int roundTripsIn(std::string_view trace) {
    int trips = 0;
    while (!trace.empty()) {
        const auto end = trace.find('\n');
        std::string_view line = trace.substr(0, end);
        trace.remove_prefix(end == std::string_view::npos ? trace.size() : end + 1);
        if (!line.starts_with("F\t"))
            continue;
        line.remove_prefix(line.find('\t', 2) + 1);
        const std::string_view message = line.substr(0, line.find('\t'));
        trips += message == "Sync" || message == "Query" ? 1 : 0;
    }
    return trips;
}

} // namespace tavik::tools

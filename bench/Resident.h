#pragma once

// How much memory the benchmark process holds: resident now, and the most it
// held since the peak was last reset (Linux's /proc/self/status).

#include <fstream>
#include <string>

namespace tavik::bench {

// VmRSS or VmHWM of this process, in megabytes (0 when unknown).
inline double residentMegabytes(const std::string& field = "VmRSS") {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0; // the figure is in kB
    return 0;
}

inline double peakResidentMegabytes() {
    return residentMegabytes("VmHWM");
}

// Starts the peak afresh from what is resident now.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace tavik::bench

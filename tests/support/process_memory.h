#pragma once

#include <fstream>
#include <string>

namespace test_support {

// A figure of /proc/self/status in KiB, such as VmRSS or VmHWM (the peak); -1 when the
// system has none.
inline long statusKiB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// Starts the peak (VmHWM) afresh from the resident size now.
inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace test_support

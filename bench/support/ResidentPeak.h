// The process's resident memory as the kernel counts it (/proc/self/status), and its peak over
// a piece of work: the peak is reset before the work and read after it, so what the work made
// resident is measured apart from what the process already held. Linux only. One thread at a
// time (the peak is the whole process's).
#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace nolt::bench {

// A "Vm...:" line of /proc/self/status in bytes: "VmRSS:" now, "VmHWM:" the peak since the
// last reset; 0 when missing.
inline std::int64_t residentStatus(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) return std::stoll(line.substr(field.size())) * 1024;
    }
    return 0;
}

// Starts the kernel's count of the peak ("VmHWM:") again from what is resident now.
inline void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident bytes above what was resident before `work`. Freed heap is handed back to
// the system first, so that pages a fixture left behind do not hide the work's own growth.
inline std::int64_t residentPeakOf(const std::function<void()>& work) {
    ::malloc_trim(0);
    resetResidentPeak();
    const std::int64_t before = residentStatus("VmRSS:");
    work();
    return residentStatus("VmHWM:") - before;
}

}  // namespace nolt::bench

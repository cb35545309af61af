// Memory readings of this machine and of the running process, for the memory guard and for
// nolt-llm's health answers and generation statistics. On Linux:
//   physical     the installed memory (_SC_PHYS_PAGES x page size)
//   available    MemAvailable of /proc/meminfo; half the physical memory when unreadable
//   footprint    VmRSS (current) and VmHWM (peak) of /proc/self/status; 0 when unreadable
//   peak resident  getrusage's largest resident size, which Linux gives in KiB; 0 on failure
// Every figure is a byte count. Each reading is a fresh system call: any thread.
#pragma once

#include <cstdint>

namespace nolt::SystemMemory {

struct Footprint {
    int64_t current = 0;
    int64_t peak = 0;
    friend bool operator==(const Footprint&, const Footprint&) = default;
};

int64_t physicalBytes();
int64_t availableBytes();
int64_t peakResidentBytes();
Footprint footprint();

}  // namespace nolt::SystemMemory

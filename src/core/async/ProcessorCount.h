// How many processors this process may run on, and how many physical cores they belong to
// (Linux: the affinity mask and the CPU topology in sysfs). Each call reads afresh: any thread.
#pragma once

#include <cstdint>

namespace nolt::ProcessorCount {

// The processors in this process's affinity mask (at least 1).
int64_t active();
// The physical cores behind those processors; 0 when the topology cannot be read.
int64_t physicalCores();

}  // namespace nolt::ProcessorCount

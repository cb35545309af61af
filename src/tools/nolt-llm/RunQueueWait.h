// How long this process's threads have waited for a processor while ready to run (Linux: the
// second figure of each /proc/self/task/*/schedstat), the sign that other work shares its cores.
// Each call reads afresh: any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace nolt::RunQueueWait {

// The nanoseconds all of the process's threads have waited on a run queue since they started;
// none when the kernel keeps no such figures.
std::optional<int64_t> processNanoseconds();

}  // namespace nolt::RunQueueWait

/*
 * Counts processors from the affinity mask of the calling thread, then maps them to cores through
 * sysfs. Neither function keeps state, and they differ on failure: active() falls back to the
 * online count, physicalCores() gives 0.
 */
#include "core/async/ProcessorCount.h"

#include <sched.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace nolt::ProcessorCount {

namespace {

bool affinity(cpu_set_t& set) {
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0;
}

bool readNumber(const std::string& path, long& value) {
    std::ifstream file(path);
    return static_cast<bool>(file >> value);
}

}  // namespace

int64_t active() {
    cpu_set_t set;
    if (affinity(set)) {
        return std::max(1, CPU_COUNT(&set));
    }
    // sysconf() returns -1 on failure, which becomes 1 here.
    return std::max<long>(1, sysconf(_SC_NPROCESSORS_ONLN));
}

int64_t physicalCores() {
    cpu_set_t set;
    if (!affinity(set)) {
        return 0;
    }
    // Core ids can repeat between packages, so the pair is the key: two hardware threads that both
    // read (0, 3) count as one core.
    std::set<std::pair<long, long>> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set)) {
            continue;
        }
        const std::string topology = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
        long package = 0;
        long core = 0;
        if (!readNumber(topology + "physical_package_id", package) || !readNumber(topology + "core_id", core)) {
            return 0;
        }
        cores.emplace(package, core);
    }
    return static_cast<int64_t>(cores.size());
}

}  // namespace nolt::ProcessorCount

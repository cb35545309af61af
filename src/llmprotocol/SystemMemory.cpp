/*
 * Reads memory figures from sysconf, getrusage and two /proc text files and turns them into bytes.
 * The /proc lookups share one line parser, which gives nothing when the file, the name or the
 * number is missing, and each caller then chooses its own fallback.
 */
#include "llmprotocol/SystemMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::SystemMemory {

namespace {

constexpr int64_t kKiB = 1024;

// The figure of a "Name:   123 kB" line of a /proc status file, in bytes.
std::optional<int64_t> kibibyteField(const char* path, std::string_view name) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The colon must follow the name directly, so a longer field that merely begins with it
        // doesn't match; the size test keeps that index inside the line.
        if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') {
            continue;
        }
        const size_t digits = line.find_first_of("0123456789", name.size());
        if (digits == std::string::npos) {
            return std::nullopt;
        }
        int64_t kib = 0;
        const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), kib);
        if (error != std::errc()) {
            return std::nullopt;
        }
        // A line "MemAvailable: 2048 kB" gives 2048 x 1024 = 2,097,152.
        return kib * kKiB;
    }
    return std::nullopt;
}

}  // namespace

int64_t physicalBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying, so the product is computed in 64 bits even where long has 32.
    return static_cast<int64_t>(pages) * pageSize;
}

int64_t availableBytes() {
    if (const auto available = kibibyteField("/proc/meminfo", "MemAvailable")) {
        return *available;
    }
    return physicalBytes() / 2;
}

int64_t peakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return static_cast<int64_t>(usage.ru_maxrss) * kKiB;
}

Footprint footprint() {
    const auto current = kibibyteField("/proc/self/status", "VmRSS");
    const auto peak = kibibyteField("/proc/self/status", "VmHWM");
    // Both figures or neither: a single missing one zeroes the pair.
    if (!current || !peak) {
        return {};
    }
    return {*current, *peak};
}

}  // namespace nolt::SystemMemory

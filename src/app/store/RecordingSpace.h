// How many minutes of recording still fit in a volume's free space, the warning level and the
// sentence shown for it. 500 MB are never counted as usable; a minute of two-track recording
// takes 2 MB. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nolt::RecordingSpace {

enum class Level { ok, low, critical };

struct Estimate {
    std::int64_t minutesRemaining = 0;
    Level level = Level::ok;

    // The warning sentence; none for `ok`.
    std::optional<std::string> message() const;
    bool operator==(const Estimate&) const = default;
};

inline constexpr std::int64_t reserveBytes = 500'000'000;
inline constexpr std::int64_t bytesPerMinute = 2'000'000;
inline constexpr std::int64_t criticalMinutes = 15;
inline constexpr std::int64_t lowMinutes = 120;

Estimate estimate(std::int64_t freeBytes);
// "1 minute", "2 hours", "3 days": whole minutes, hours from 60 minutes, days from two days.
std::string describe(std::int64_t minutes);

}  // namespace nolt::RecordingSpace

// How many minutes of recording still fit in a volume's free space, the warning level and the
// sentence shown for it. 500 MB are never counted as usable; a minute of two-track recording
// takes 2 MB. A folder the recording cannot write to is warned about as that, not as a full
// disk. Any thread.
#pragma once

#include "app/base/AppPlace.h"
#include "core/files/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::RecordingSpace {

enum class Level { ok, low, critical };

struct Estimate {
    std::int64_t minutesRemaining = 0;
    Level level = Level::ok;

    // The warning sentence; none for `ok`.
    std::optional<std::string> message() const;
    // The place the sentence sends the person to: the Storage tab, while the disk runs low.
    std::optional<AppPlace> place() const;
    bool operator==(const Estimate&) const = default;
};

inline constexpr std::int64_t reserveBytes = 500'000'000;
inline constexpr std::int64_t bytesPerMinute = 2'000'000;
inline constexpr std::int64_t criticalMinutes = 15;
inline constexpr std::int64_t lowMinutes = 120;

Estimate estimate(std::int64_t freeBytes);
// "1 minute", "2 hours", "3 days": whole minutes, hours from 60 minutes, days from two days.
std::string describe(std::int64_t minutes);

inline constexpr std::string_view unwritableMessage =
    "Nolt can't write to this meeting's folder: it is read-only or its permissions don't allow it. Nolt keeps what "
    "is already saved. To record here, make the folder writable again: mount its drive read-write, or give your "
    "account write permission on it.";

// A warning about where the recording goes: its sentence, whether it is critical (shown red: the
// recording is about to stop fitting, or cannot be written at all) or low (orange), and the place
// the sentence names, if any.
struct Warning {
    std::string text;
    bool critical = false;
    std::optional<AppPlace> place;
    bool operator==(const Warning&) const = default;
};

// The warning for recording into `folder` of the library at `library`: unwritableMessage
// (critical) when the folder cannot be written, else the estimate's sentence for the library
// volume's free space; none when all is well or the space is unknown.
std::optional<Warning> folderWarning(FileSystem& files, const std::filesystem::path& folder,
                                     const std::filesystem::path& library);

}  // namespace nolt::RecordingSpace

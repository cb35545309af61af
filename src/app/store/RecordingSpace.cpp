/*
 * Turns a number of free bytes into whole minutes of recording, a level and a sentence.
 * folderWarning() asks about write access first and goes on to the free space only when no denial
 * was found, then passes the bytes through estimate() and that estimate's message() and place().
 * Nothing is kept between calls.
 */
#include "app/store/RecordingSpace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace nolt::RecordingSpace {

Estimate estimate(std::int64_t freeBytes) {
    const std::int64_t usable = freeBytes - reserveBytes;
    // With less than the reserve free, the difference is negative and counts as 0 minutes.
    // 560,000,000 free bytes leave 60,000,000, which is 30 minutes and the low level.
    const std::int64_t minutes = usable < 0 ? 0 : usable / bytesPerMinute;
    const Level level = minutes < criticalMinutes ? Level::critical : minutes < lowMinutes ? Level::low : Level::ok;
    return {minutes, level};
}

std::string describe(std::int64_t minutes) {
    if (minutes < 60) return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    // Hours and days are cut, not rounded: 119 minutes read "1 hour", 2,879 read "47 hours" and
    // 2,880 read "2 days".
    if (minutes < 2'880) return std::to_string(minutes / 60) + (minutes < 120 ? " hour" : " hours");
    return std::to_string(minutes / 1'440) + " days";
}

std::optional<Warning> folderWarning(FileSystem& files, const std::filesystem::path& folder,
                                     const std::filesystem::path& library) {
    const std::expected<void, FileError> writable = files.checkAccess(folder, FileAccess::write);
    if (!writable) {
        const int number = writable.error().errorNumber;
        // Only these three numbers count as a denial; any other failure of the check falls through
        // to the space question.
        if (number == EACCES || number == EPERM || number == EROFS)
            return Warning{std::string(unwritableMessage), true};
    }
    const std::expected<std::uint64_t, FileError> free = files.availableSpace(library);
    if (!free) return std::nullopt;
    // The cap comes before the cast: a value above INT64_MAX would turn negative and read as a
    // full disk.
    const Estimate room = estimate(static_cast<std::int64_t>(std::min<std::uint64_t>(*free, INT64_MAX)));
    std::optional<std::string> message = room.message();
    if (!message) return std::nullopt;
    return Warning{std::move(*message), room.level == Level::critical, room.place()};
}

std::optional<std::string> Estimate::message() const {
    switch (level) {
        case Level::ok: return std::nullopt;
        case Level::low:
            return "Disk space is low: about " + describe(minutesRemaining) +
                   " of recording left. Free space or delete old audio in Settings → Storage.";
        case Level::critical:
            return "Disk almost full: about " + describe(minutesRemaining) +
                   " of recording left. Stop soon or free space now; Nolt keeps what is already saved.";
    }
    return std::nullopt;
}

std::optional<AppPlace> Estimate::place() const {
    if (level == Level::low) return AppPlace::storageSettings;
    return std::nullopt;
}

}  // namespace nolt::RecordingSpace

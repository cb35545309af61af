// Recording titles: the one normalisation every title of a handed-off recording passes
// (normalize, at most maximumLength characters, never shortened), the default title made from
// the device kind and start time, and the recording side's store of chosen names, one
// "<UUID>.json" file holding one JSON string per named recording in `directory`.
//
// A plain value; its operations are synchronous and take no locks. Each name is replaced
// atomically, so a concurrent name() sees the old title or the new one.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/HandoffError.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class RecordingNames {
public:
    static constexpr std::size_t maximumLength = 120;
    // Name files longer than this are not read.
    static constexpr std::uint64_t maximumFileBytes = 2'048;

    RecordingNames(std::filesystem::path directory, FileSystem& files);

    const std::filesystem::path& directory() const { return directory_; }

    // Runs of white space and line breaks become one space, none at either end; refused (none)
    // when the result is empty, longer than maximumLength characters, or holds a control or
    // format character.
    static std::optional<std::string> normalize(std::string_view title);

    // "Watch · <date>" or "Phone · <date>": the start time with year, abbreviated month, day,
    // hour, minutes and seconds as `locale` writes them, in the zone `timeZoneIdentifier` names
    // (the current zone when it names none).
    static std::string defaultTitle(CaptureSidecar::DeviceKind kind, Timestamp startedAt,
                                    std::string_view timeZoneIdentifier, std::string_view locale);

    // The stored title of a recording; none for a missing, unreadable, oversized, malformed or
    // refused name file.
    std::optional<std::string> name(const UUID& recordingID) const;
    // Stores the normalised title (invalidRecordingTitle when refused; nothing is written) and
    // returns it. Creates `directory` when missing.
    [[nodiscard]] std::expected<std::string, HandoffError> rename(const UUID& recordingID,
                                                                  std::string_view title) const;
    // Forgets a stored title; nothing to do when none is stored.
    [[nodiscard]] std::expected<void, HandoffError> remove(const UUID& recordingID) const;

private:
    std::filesystem::path fileOf(const UUID& recordingID) const;

    std::filesystem::path directory_;
    FileSystem* files_;
};

}  // namespace nolt

// The record of a meeting bundle, its "manifest.json": the bundle's format version, when and on
// which machine it was exported, and the complete meeting with its file paths rewritten for the
// bundle. Written pretty-printed with sorted keys (the meeting's nested keys included);
// "formatVersion", "exportedAt" and "meeting" are required when read, "exportedByDeviceID" is
// optional but must be a text, other keys are ignored. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt::MeetingArchive {

struct Manifest {
    std::int64_t formatVersion = 0;
    Timestamp exportedAt;
    std::optional<std::string> exportedByDeviceID;
    Meeting meeting;

    [[nodiscard]] static std::expected<Manifest, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const Manifest&) const = default;
};

}  // namespace nolt::MeetingArchive

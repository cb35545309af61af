// Where a meeting imported from a portable meeting bundle came from: its identifier in the
// bundle, when and on which installation the bundle was exported and imported, and the
// bundle's format version. The meeting's `importedFrom`; filled by the bundle import and never
// changed afterwards.
//
// Read strictly: the optional device identifiers may be absent or null, every other key is
// required; other keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct ImportProvenance {
    // The meeting's identifier as stored in the bundle.
    UUID meetingID;
    Timestamp exportedAt;
    std::optional<std::string> exportedByDeviceID;
    Timestamp importedAt;
    std::optional<std::string> importedByDeviceID;
    std::int64_t bundleFormatVersion = 0;

    [[nodiscard]] static std::expected<ImportProvenance, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ImportProvenance&) const = default;
};

}  // namespace nolt

// A snapshot of a meeting's title and note texts under a revision and a time: the meeting's
// `syncBase`, carried for merging. The meeting reads it, compares it and writes it back
// unchanged; nothing here creates, changes or consults one.
//
// Read strictly: "transcriptEdits" may be absent or null, every other key is required; other
// keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct NoteSyncBase {
    UUID revision;
    Timestamp syncedAt;
    std::string title;
    std::string roughNotes;
    std::string enhancedNotes;
    std::optional<std::string> transcriptEdits;

    [[nodiscard]] static std::expected<NoteSyncBase, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const NoteSyncBase&) const = default;
};

}  // namespace nolt

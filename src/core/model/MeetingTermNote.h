// A term stated directly, by a person or an assistant: recognition may hear `heardAs`, the
// spelling is `canonical`, for passages that start after `effectiveAfterSeconds` on the meeting
// clock. Kept in Meeting::termNotes in the order stated.
//
// Stored as an object with exactly "id", "heardAs", "canonical", "effectiveAfterSeconds",
// "createdAt", all required; other keys are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <string>

namespace nolt {

struct MeetingTermNote {
    UUID id = UUID::random();
    std::string heardAs;
    std::string canonical;
    double effectiveAfterSeconds = 0;
    Timestamp createdAt;

    [[nodiscard]] static std::expected<MeetingTermNote, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const MeetingTermNote&) const = default;
};

}  // namespace nolt

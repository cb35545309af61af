// A term learned from a passage edit: recognition heard `heardAs`, the person spelled it
// `canonical`, and passages that start after `effectiveAfterSeconds` on the meeting clock may
// be offered that spelling while the source passage still reads exactly `sourceAcceptedText`.
// Kept in Meeting::termCorrections in the order learned; never changed.
//
// Stored as an object with exactly "id", "sourceSegmentID", "sourceAcceptedText", "heardAs",
// "canonical", "effectiveAfterSeconds", "createdAt", all required; other keys are dropped.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <string>

namespace nolt {

struct MeetingTermCorrection {
    UUID id = UUID::random();
    UUID sourceSegmentID;
    std::string sourceAcceptedText;
    std::string heardAs;
    std::string canonical;
    double effectiveAfterSeconds = 0;
    Timestamp createdAt;

    [[nodiscard]] static std::expected<MeetingTermCorrection, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const MeetingTermCorrection&) const = default;
};

}  // namespace nolt

// A person's report that something is wrong with a transcript passage, and when it was made.
// Kept in Meeting::passageIssues in the order made; a passage may have any number of reports.
//
// Stored as an object with exactly "id", "segmentID", "kind" (one of the four stored values of
// PassageProblem) and "markedAt", all required; other keys are dropped. A plain value: any
// thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/PassageProblem.h"

#include <expected>

namespace nolt {

struct PassageIssue {
    UUID id = UUID::random();
    UUID segmentID;
    PassageProblem kind = PassageProblem::wrongWords;
    Timestamp markedAt;

    [[nodiscard]] static std::expected<PassageIssue, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const PassageIssue&) const = default;
};

}  // namespace nolt

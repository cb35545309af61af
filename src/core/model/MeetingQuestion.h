// A question a person asked about one meeting, with the model's answer and the numbered
// sources it was given (the first element is source 1). Kept in the meeting's `questions`
// list so it can be shown again, exported and checked for sources that changed since.
//
// Read strictly: every key but the two token counts is required, and "sources" is a plain
// list: one source that cannot be read makes the whole question unreadable (the meeting then
// keeps it raw). Other keys are dropped. The limits the app applies when it asks (question
// and answer lengths, at least one source) are not enforced on reading. A plain value: any
// thread.
#pragma once

#include "core/base/SystemClock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/MeetingAnswerSource.h"
#include "core/model/ModelChoice.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct MeetingQuestion {
    UUID id = UUID::random();
    Timestamp askedAt = SystemClock().now();
    std::string question;
    // Cites sources by number in square brackets, such as "[1]".
    std::string answer;
    std::vector<MeetingAnswerSource> sources;
    ModelChoice model;
    std::optional<std::int64_t> inputTokens;
    std::optional<std::int64_t> outputTokens;

    [[nodiscard]] static std::expected<MeetingQuestion, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const MeetingQuestion&) const = default;
};

}  // namespace nolt

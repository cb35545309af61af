// The restrictions a person sets beside a library question: a date range (from inclusive, to
// exclusive, on the meeting's date: its start, else its creation), note templates (a meeting
// without one counts as "general"), a speaker name (compared in lower case; absent or blank
// lets anyone through) and confirmed statements only. The ask window edits them, saved
// questions and saved actions store them, and the ask engine applies them.
//
// Stored as an object with "from", "to" and "speaker" only when present, "templates" (a list of
// texts) and "confirmedOnly" always; keys it does not know are ignored, not kept.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <set>
#include <string>

namespace nolt {

struct AskFilters {
    std::optional<Timestamp> from;
    std::optional<Timestamp> to;
    std::set<std::string> templates;
    std::optional<std::string> speaker;
    bool confirmedOnly = false;

    // True for the filters a new question starts with. A speaker of only spaces is not empty,
    // although as a filter it matches everyone.
    bool isEmpty() const;

    // Fails when "templates" or "confirmedOnly" is missing or a key holds the wrong type.
    [[nodiscard]] static std::expected<AskFilters, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const AskFilters&) const = default;
};

}  // namespace nolt

// The items of one meeting as an instant answer shows them, in the order the ranking gave
// them, with the meeting's title, date, template and demo flag taken from its first item.
// A plain value: any thread.
#pragma once

#include "core/ask/AskEvidence.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct AskMeetingGroup {
    UUID meetingID;
    std::string title;
    Timestamp date;
    std::optional<std::string> templateKey;
    bool isDemo = false;
    std::vector<AskEvidence> items;

    bool operator==(const AskMeetingGroup&) const = default;
};

}  // namespace nolt

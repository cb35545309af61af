// The answer to a library question given without any model while the person types: the parsed
// question, its decisions, actions and mentions grouped by meeting, and how many unconfirmed
// decisions and actions the confirmed-only filter hid. A plain value: any thread.
#pragma once

#include "core/ask/AskMeetingGroup.h"
#include "core/ask/AskQuery.h"

#include <vector>

namespace nolt {

struct InstantAnswer {
    AskQuery query{""};
    std::vector<AskMeetingGroup> decisions;
    std::vector<AskMeetingGroup> actions;
    std::vector<AskMeetingGroup> mentions;
    int hiddenUnverified = 0;

    // No groups at all; the hidden count does not matter.
    bool isEmpty() const { return decisions.empty() && actions.empty() && mentions.empty(); }

    bool operator==(const InstantAnswer&) const = default;
};

}  // namespace nolt

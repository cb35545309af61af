// One proposed spelling fix for a passage: the rule (learned correction or term note) that
// produced it, the passage's text it was computed from and that text with every match of the
// heard-as phrase replaced. Computed afresh on every call and never stored. A plain value:
// any thread.
#pragma once

#include "core/base/UUID.h"

#include <string>

namespace nolt {

struct MeetingTermSuggestion {
    UUID segmentID;
    UUID ruleID;
    std::string heardAs;
    std::string canonical;
    std::string originalText;
    std::string proposedText;

    bool operator==(const MeetingTermSuggestion&) const = default;
};

}  // namespace nolt

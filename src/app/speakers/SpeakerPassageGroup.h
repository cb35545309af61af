// A meeting's passages in voice groups, as the speaker review window lists them: one group per
// roster speaker that holds a passage, or is proposed for one, and the group "unassigned" for
// passages with neither. A decided speaker (a manual choice or a certain attribution) wins; an
// uncertain passage joins its likely speaker only when that speaker is a separated voice.
// Groups come in the order of their first passage.
//
// Pure: any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Meeting.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct SpeakerPassageGroup {
    // The roster speaker's key, or unassignedID.
    std::string id;
    std::string name;
    // In transcript order; never empty.
    std::vector<UUID> passageIDs;
    // A passage is here only as its likely speaker's.
    bool proposed = false;

    bool operator==(const SpeakerPassageGroup&) const = default;

    static constexpr std::string_view unassignedID = "unassigned";
    static constexpr std::string_view unassignedName = "Unassigned passages";

    // `ordered`: the meeting's passages in transcript order.
    static std::vector<SpeakerPassageGroup> groups(const SpeakerRoster& roster,
                                                   std::span<const TranscriptSegment> ordered);
};

}  // namespace nolt

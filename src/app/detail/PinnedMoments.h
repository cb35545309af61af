// The strip of pinned audio moments at the foot of the notes column: first the moment markers
// still waiting for a passage (set during a call, or carried by a recorder's file), then the
// passages the person pinned, in pinning order (an identifier without a passage is neither
// shown nor counted). A waiting marker is named by its label, "Mark" for a recorder's mark, its
// track's speaker, or "Moment"; a pinned passage plays while its recording's file is there.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/AvailableAudio.h"
#include "core/model/Meeting.h"

namespace nolt {

struct PinnedMoments {
    struct Chip {
        // The marker's or the passage's identifier.
        UUID id;
        bool isMarker = false;
        // "flag" for a recorder's mark, "pin" for another marker, "play.fill" for a passage.
        std::string systemImage;
        std::string text;
        std::string help;
        // A passage's recording file is there.
        bool playable = false;
        bool operator==(const Chip&) const = default;
    };

    static constexpr std::string_view title = "Pinned audio moments";

    std::vector<Chip> chips;

    static PinnedMoments of(const Meeting& meeting, const std::optional<std::string>& yourName,
                            AvailableAudio available);

    // "Mark 2 · 03:07", from the marker's own time on the meeting clock.
    static std::string markerText(const MomentMarker& marker, const Meeting& meeting,
                                  const std::optional<std::string>& yourName);

    bool operator==(const PinnedMoments&) const = default;
};

}  // namespace nolt

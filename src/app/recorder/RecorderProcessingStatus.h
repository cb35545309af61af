// The end of a handed-off meeting's header line: whether this computer processes the meeting now
// ("Processing on this computer") or it waits in the import processing queue ("Queued for
// on-device processing · 2 in line", counting the first waiting meeting as 1). Nothing for a
// meeting the queue does not hold.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/UUID.h"

namespace nolt {

struct RecorderProcessingStatus {
    static constexpr std::string_view processingLabel = "Processing on this computer";
    static constexpr std::string_view queuedHelp =
        "Nolt finishes the current recording or processing task first. Your audio is already saved.";

    std::string label;
    std::string systemImage;  // "star" while processing, "clock" while queued
    std::string help;         // empty while processing

    // `currentID` and `pendingIDs` are the queue's, in queue order.
    static std::optional<RecorderProcessingStatus> of(const UUID& meetingID, const std::optional<UUID>& currentID,
                                                      const std::vector<UUID>& pendingIDs);

    bool operator==(const RecorderProcessingStatus&) const = default;
};

}  // namespace nolt

/*
 * Words a meeting's state in the processing queue: in work, waiting with its place, or none when
 * it is in neither.
 */
#include "app/recorder/RecorderProcessingStatus.h"

#include <algorithm>

namespace nolt {

std::optional<RecorderProcessingStatus> RecorderProcessingStatus::of(const UUID& meetingID,
                                                                     const std::optional<UUID>& currentID,
                                                                     const std::vector<UUID>& pendingIDs) {
    // Checked first, so a meeting also still pending shows as processing; an empty `currentID`
    // matches nothing.
    if (currentID == meetingID) return RecorderProcessingStatus{std::string(processingLabel), "star", ""};
    const auto found = std::ranges::find(pendingIDs, meetingID);
    if (found == pendingIDs.end()) return std::nullopt;
    // Counted from one: second of three pending gives distance 1, so "2 in line".
    const auto place = std::distance(pendingIDs.begin(), found) + 1;
    return RecorderProcessingStatus{"Queued for on-device processing · " + std::to_string(place) + " in line", "clock",
                                    std::string(queuedHelp)};
}

}  // namespace nolt

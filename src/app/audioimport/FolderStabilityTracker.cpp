/*
 * Compares each poll with the remembered state, so the owner must pass the full set of files every
 * time.
 */
#include "app/audioimport/FolderStabilityTracker.h"

namespace nolt {

std::vector<std::filesystem::path> FolderStabilityTracker::update(const FileObservations& observations, Timestamp now) {
    std::erase_if(state_, [&](const auto& entry) { return !observations.contains(entry.first); });
    std::vector<std::filesystem::path> settled;
    for (const auto& [file, observation] : observations) {
        auto found = state_.find(file);
        if (found == state_.end() || found->second.observation != observation) {
            // A change restarts the clock: with a quiet period of 10, a size that changes at
            // second 8 settles at 18 at the earliest.
            state_[file] = State{observation, now, false};
            continue;
        }
        State& state = found->second;
        if (!state.reported && observation.size >= 1 &&
            now.secondsSinceReferenceDate() - state.since.secondsSinceReferenceDate() >= quietPeriod_) {
            state.reported = true;
            settled.push_back(file);
        }
    }
    // In the observations' order: that of the paths' bytes.
    return settled;
}

void FolderStabilityTracker::unmark(const std::filesystem::path& file) {
    // The start time stays, so an unchanged file can be reported at the very next poll.
    if (auto found = state_.find(file); found != state_.end()) found->second.reported = false;
}

}  // namespace nolt

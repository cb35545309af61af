#include "app/audioimport/FolderStabilityTracker.h"

#include <algorithm>

namespace nolt {

std::vector<std::filesystem::path> FolderStabilityTracker::update(
    const std::map<std::filesystem::path, FileObservation>& observations, Timestamp now) {
    std::erase_if(state_, [&](const auto& entry) { return !observations.contains(entry.first); });
    std::vector<std::filesystem::path> settled;
    for (const auto& [file, observation] : observations) {
        auto found = state_.find(file);
        if (found == state_.end() || found->second.observation != observation) {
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
    // Plain string order of the paths, which a path's own ordering (by component) is not.
    std::sort(settled.begin(), settled.end(), [](const auto& a, const auto& b) { return a.native() < b.native(); });
    return settled;
}

void FolderStabilityTracker::unmark(const std::filesystem::path& file) {
    if (auto found = state_.find(file); found != state_.end()) found->second.reported = false;
}

}  // namespace nolt

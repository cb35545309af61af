// One recording of a meeting as the saved-audio views know it: its parts in playing order, and
// whether every part its recording run produced is still in the meeting. The grouping itself
// belongs to the saved-audio layer, which hands it to the playback actions.
#pragma once

#include <functional>
#include <vector>

#include "core/model/AudioArtifact.h"
#include "core/model/Meeting.h"

namespace nolt {

struct SavedRecordingGroup {
    std::vector<AudioArtifact> artifacts;
    bool isComplete = true;
};

using SavedRecordingGroups = std::function<std::vector<SavedRecordingGroup>(const Meeting&)>;

}  // namespace nolt

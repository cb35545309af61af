// One recording of a meeting as the saved-audio views know it: its parts in playing order, and
// whether every part its recording run produced is still in the meeting. groups() works them
// out from the meeting: one recording per source of each capture run (by the run's timeline),
// then every available file no run accounts for on its own. Nothing is stored.
//
// Plain values; groups() is pure. Any thread.
#pragma once

#include <functional>
#include <vector>

#include "core/model/AudioArtifact.h"
#include "core/model/Meeting.h"

namespace nolt {

struct SavedRecordingGroup {
    std::vector<AudioArtifact> artifacts;
    bool isComplete = true;

    // The meeting's recordings: runs in stored order, each run's sources by name, its parts
    // by segment number; a recording whose parts are all removed is left out.
    static std::vector<SavedRecordingGroup> groups(const Meeting& meeting);

    // The name a person reads for the recording whose first part is `first`: its label, else its
    // source with every word capitalised ("Microphone", "System").
    static std::string title(const AudioArtifact& first);
};

using SavedRecordingGroups = std::function<std::vector<SavedRecordingGroup>(const Meeting&)>;

}  // namespace nolt

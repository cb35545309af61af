// The marker drawn between two passages where the recording was paused: "Paused 3 min ·
// 12:04–15:10", its accessible sentence, and its identity "pause-" followed by the whole
// seconds of its start. Pure functions; any thread.
#pragma once

#include <string>

#include "core/transcript/RecordingPause.h"

namespace nolt::RecordingPauseMarker {

std::string scrollID(const RecordingPause& pause);
std::string text(const RecordingPause& pause);
std::string accessibleName(const RecordingPause& pause);

}  // namespace nolt::RecordingPauseMarker

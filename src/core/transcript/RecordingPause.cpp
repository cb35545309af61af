/*
 * Builds the label from the pause's length alone, wherever it starts.
 */
#include "core/transcript/RecordingPause.h"

#include "core/transcript/DurationText.h"

namespace nolt {

std::string RecordingPause::label() const { return "Paused " + DurationText::brief(duration()); }

}  // namespace nolt

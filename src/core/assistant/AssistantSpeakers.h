// The speaker roster of a stored meeting as the assistant tools read it: built from the
// meeting's projection (its ordered passages, recordings, diarization turns, named speakers and
// manual choices) with the person's own name. Free functions; any thread.
#pragma once

#include "core/storage/LibraryMeeting.h"
#include "core/speakers/SpeakerRoster.h"

#include <optional>
#include <string>

namespace nolt::AssistantSpeakers {

SpeakerRoster roster(const LibraryMeeting& meeting, const std::optional<std::string>& yourName);

}  // namespace nolt::AssistantSpeakers

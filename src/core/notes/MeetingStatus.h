// Where a meeting stands in its work (recording, transcribing, writing notes, reviewing them),
// the one action its view offers next, and what it tells the person about recordings that
// found no speech: rules over the stored meeting, computed, never stored. Free functions; any
// thread.
#pragma once

#include "core/notes/MeetingPhase.h"
#include "core/notes/MeetingPrimaryAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {
class Meeting;
}

namespace nolt::MeetingStatus {

// Some recording not removed is not yet among `transcribedArtifactIDs`.
bool hasUntranscribedAudio(const Meeting& meeting);
// The rough notes or the transcript text is not blank.
bool hasSourceMaterial(const Meeting& meeting);
// The sentence shown when every transcribed recording of a meeting with nothing else in it
// found no speech; nothing otherwise.
std::optional<std::string> noSpeechNote(const Meeting& meeting);
// What to tell the person about recordings that found no speech, by their tracks.
std::optional<std::string> silentRecordingGuidance(const Meeting& meeting);
MeetingPhase phase(const Meeting& meeting);
inline std::string_view phaseLabel(const Meeting& meeting) { return phase(meeting).label(); }
// The view's main action. `isRecording`: the app records this meeting now (the stored state
// is not consulted); `openKeyClaims`: key statements neither confirmed nor flagged.
MeetingPrimaryAction primaryAction(const Meeting& meeting, bool isRecording, std::int64_t openKeyClaims = 0);

}  // namespace nolt::MeetingStatus

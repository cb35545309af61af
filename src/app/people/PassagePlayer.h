// Saved passages a view offers to play: whether the recording behind a transcript passage is
// still saved (SavedPassageAudio), and playing it. The person page, the project history, the follow-ups, the
// meeting preparation and the library window ask it; the meeting detail's parts answer it
// (LibraryNoteActions, over the app's one saved-audio player).
//
// Threads: main thread.
#pragma once

#include "app/store/SavedPassageAudio.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"

namespace nolt {

class PassagePlayer : public SavedPassageAudio {
public:
    // Plays `passage` of the meeting; the passage playing is paused or resumed.
    virtual void play(const TranscriptSegment& passage, const UUID& meetingID) = 0;
};

}  // namespace nolt

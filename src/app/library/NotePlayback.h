// The saved audio the library window's enhanced notes need: besides what an answer's passages
// need (AnswerPlayback), the passages played to their end from their current files and
// forgetting them when another meeting is shown. The library window asks it; the meeting
// detail's parts answer it (LibraryNoteActions).
//
// Threads: main thread.
#pragma once

#include <set>

#include "app/ask/AnswerPlayback.h"

namespace nolt {

class NotePlayback : public AnswerPlayback {
public:
    virtual std::set<UUID> playedPassages(const UUID& meetingID) const = 0;
    virtual void forgetPlayedPassages() = 0;
};

}  // namespace nolt

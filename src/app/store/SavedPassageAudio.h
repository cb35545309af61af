// Whether the recording behind a transcript passage is still saved: what a brief, a person's
// page or a follow-up asks before it offers the passage to play. LibraryPassageAudio answers it
// from the library; the views' passage player answers it too (PassagePlayer), and tests give
// answers of their own.
//
// Threads: main thread.
#pragma once

#include "core/model/Meeting.h"

namespace nolt {

class SavedPassageAudio {
public:
    virtual ~SavedPassageAudio() = default;

    virtual bool hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const = 0;
};

}  // namespace nolt

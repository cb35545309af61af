// What the library window's enhanced notes do with a statement's evidence: confirm it with a
// played passage, take the confirmation back, and export the passage as a clip with seconds of
// context. The library window asks it; the meeting detail's parts answer it
// (LibraryNoteActions, over the review area's EvidenceActions).
//
// Threads: main thread.
#pragma once

#include <string_view>

#include "core/base/UUID.h"
#include "core/model/Meeting.h"

namespace nolt {

class NoteEvidence {
public:
    virtual ~NoteEvidence() = default;

    // False when the passage was not played to its end or the meeting could not be saved.
    virtual bool confirm(std::string_view claimKey, const UUID& segmentID, const UUID& meetingID) = 0;
    virtual void remove(std::string_view claimKey, const UUID& meetingID) = 0;
    virtual void exportClip(const TranscriptSegment& passage, const Meeting& meeting, double padding) = 0;
};

}  // namespace nolt

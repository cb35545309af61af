/*
 * Passes freshly written notes through MeetingNoteQuality's review, logs the removal counts and
 * returns the text that is left.
 */
#include "app/review/GroundingReview.h"

#include "app/review/MeetingNoteQuality.h"

namespace nolt {

std::string GroundingReview::review(std::string notes, const std::string& roughNotes, const std::string& transcript) {
    MeetingNoteQuality::Review reviewed = MeetingNoteQuality::review(notes, roughNotes, transcript);
    MeetingNoteQuality::logRemovals(reviewed.removed);
    // A member is not moved implicitly on return.
    return std::move(reviewed.notes);
}

}  // namespace nolt

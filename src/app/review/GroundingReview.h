// The grounding review the running app asks of freshly written notes: MeetingNoteQuality's
// review, with the counts of what it deleted written to the diagnostic log.
//
// Threads: any (no state of its own; the log is shared).
#pragma once

#include "app/pipeline/NotesGroundingReview.h"

namespace nolt {

class GroundingReview final : public NotesGroundingReview {
public:
    std::string review(std::string notes, const std::string& roughNotes, const std::string& transcript) override;
};

}  // namespace nolt

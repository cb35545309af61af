// Accepting a corrected text for one transcript passage: the text is trimmed and replaced in
// place, the change is kept as a PassageRevision, every confirmation that cites the passage is
// marked as orphaned, and the meeting's generated transcript is rendered again.
//
// A plain edit of a meeting value held by the caller; it saves nothing.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <string_view>

namespace nolt {

class Meeting;

namespace MeetingPassages {

// True when the first passage with `segmentID` got the new text. False, changing nothing, for
// a text that is empty once trimmed, an unknown passage, or a text the passage already has.
bool acceptPassageText(Meeting& meeting, std::string_view text, const UUID& segmentID, std::string_view engine,
                       Timestamp at);

}  // namespace MeetingPassages
}  // namespace nolt

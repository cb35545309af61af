// Learned term corrections and term notes, and the spelling suggestions they give. Speech
// recognition tends to mishear a name the same way throughout a meeting: when a person corrects
// such a phrase in one passage, the meeting learns "heard as X, spelled Y, from time T on", and
// later passages that contain X are offered a text with Y in its place. A term can also be
// stated directly as a note. Nothing here changes a passage by itself, and a meeting's
// suggestions draw only on its own corrections and notes.
//
// A term (after trimming) has 2 to 80 characters, no "@" and no "://", and is one to four words
// of letters and digits joined by single spaces, apostrophes or hyphens. A passage that holds a
// cue word of a spoken correction ("not", "actually", "sorry", "correction", "spelled", "spell",
// "means", "stands for") gets no suggestion. Phrases match as whole words across any white
// space; replacements insert the spelling literally, also for terms read from a file that were
// never checked.
//
// Synchronous functions of a meeting value held by the caller; they save nothing. The shared
// patterns are compiled once, thread-safely; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/transcript/MeetingTermSuggestion.h"

#include <optional>
#include <string_view>

namespace nolt {

class Meeting;
struct TranscriptSegment;

namespace MeetingTermContext {

// Learns that the passage `sourceSegmentID` was corrected from `heardAs` to `canonical` and
// appends a correction. False, changing nothing, when either term lacks the term shape, the two
// are the same text, the passage is unknown, no accepted edit that produced its current text had
// the heard-as phrase in its previous text, its current text lacks the spelling, or the
// passage already taught this pair (letter case aside).
bool record(std::string_view heardAs, std::string_view canonical, const UUID& sourceSegmentID, Meeting& meeting,
            Timestamp at);

// Appends a term note for passages after `effectiveAfterSeconds`. False, changing nothing, for
// terms without the term shape, equal texts, a time that is negative or not finite, or a note
// with this pair (letter case aside) and exactly this time.
bool recordNote(std::string_view heardAs, std::string_view canonical, double effectiveAfterSeconds, Meeting& meeting,
                Timestamp at);

// The first rule, corrections before notes, that changes `segment`'s text; none when none does.
std::optional<MeetingTermSuggestion> suggestion(const TranscriptSegment& segment, const Meeting& meeting);

}  // namespace MeetingTermContext
}  // namespace nolt

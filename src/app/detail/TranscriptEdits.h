// The edits of the transcript column: where the call played, the full transcript text as typed
// (the person's edited transcript, saved coalesced and only when it differs; the passages never
// change; its lines name the meeting's sides as the detail does and are stored under their
// tracks' labels, TranscriptLineHeads), taking an earlier correction's spelling into a passage
// whose text is still the one it was made for, and copying a passage into the rough notes as a
// timed quote, which also pins it. Each reads the store's current copy by identifier and does
// nothing when the meeting is gone.
//
// Main thread (the store's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/store/MeetingStore.h"
#include "core/transcript/MeetingTermSuggestion.h"
#include "core/transcript/TranscriptHit.h"

namespace nolt::TranscriptEdits {

void setCaptureMode(MeetingStore& store, const UUID& meetingID, MeetingCaptureMode mode);
// The stored transcript text with its sides named for the person; empty when the meeting is gone.
std::string transcript(const MeetingStore& store, const UUID& meetingID);
void setTranscript(MeetingStore& store, const UUID& meetingID, std::string_view text);
void useSpelling(MeetingStore& store, const UUID& meetingID, const MeetingTermSuggestion& suggestion, Timestamp now);
// "> [<speaker> <time>] <text>" after the rough notes (two line feeds apart); true when added.
bool addPassage(MeetingStore& store, const UUID& meetingID, const TranscriptHit& hit,
                const std::optional<std::string>& yourName);

// The quote addPassage adds for `hit` of `meeting`.
std::string quote(const Meeting& meeting, const TranscriptHit& hit, const std::optional<std::string>& yourName);

}  // namespace nolt::TranscriptEdits

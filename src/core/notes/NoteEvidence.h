// What the note documents, briefs, histories and exports need of the evidence review: the
// statements of notes, the confirmations that still hold, the confirming passage of a
// statement, planned follow-ups, clock and track texts of passages and the hedge check. These
// follow the evidence subsystem's own rules exactly, so that it can take them over unchanged
// when it is built.
// Free functions; any thread.
#pragma once

#include "core/model/Meeting.h"
#include "core/model/EvidenceClaim.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::NoteEvidence {

// "microphone" gives "Mic", "system" "System audio", "imported" "Imported"; any other track
// name comes back capitalised ("call audio" gives "Call Audio").
std::string sourceLabel(std::string_view source);

// The hedge phrases ("not sure", "only if", ...) and hedge words ("maybe", "might", ...) in
// `text`, lower-cased, each once, in order of position. A phrase matches anywhere; a word only
// as a whole word, and not when a phrase found holds it.
std::vector<std::string> hedges(std::string_view text);

// Whether a passage's recording can still be played, as the caller knows it.
using PassageAudioTest = std::function<bool(const TranscriptSegment& passage)>;

// The statements of an AI notes text, in document order.
std::vector<EvidenceClaim> claims(std::string_view notes);

// The meeting's confirmations that still hold, in stored order: not orphaned, for a statement
// of the current notes, naming a passage the meeting has.
std::vector<EvidenceLink> liveLinks(const Meeting& meeting);

// The passage confirming `claim`: of the links for its key that are not orphaned, the latest
// whose passage exists and passes `hasAudio`; none when no link gives one.
std::optional<TranscriptSegment> confirmedSegment(const EvidenceClaim& claim, const Meeting& meeting,
                                                  const PassageAudioTest& hasAudio);

// The planned follow-up of an action statement: owner, due day ("2026-03-15") and what it
// waits on, each absent when not planned.
struct FollowUpPlan {
    std::optional<std::string> owner;
    std::optional<std::string> dueDay;
    std::optional<std::string> waitingOn;
    // The present parts among "Owner: <owner>", "Due: <day>" and "Waiting on: <name>", joined
    // by " · "; a part present but empty still gives its label.
    std::string text() const;
};

// The first of the meeting's follow-up details for this statement key, or null.
const FollowUpDetails* followUpDetails(const Meeting& meeting, std::string_view claimKey);
FollowUpPlan plan(const FollowUpDetails& details);

}  // namespace nolt::NoteEvidence

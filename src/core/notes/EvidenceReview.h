// Stateless operations over a full meeting record for the statements of its AI notes: the
// statements themselves, the evidence links that still hold, the passage that confirms a
// statement (through a caller's test of whether the passage's recording can still be played),
// suggested passages for an unconfirmed statement, quotations the transcript lacks, and the
// meeting's "## Evidence review" Markdown section. Nothing here changes a meeting.
//
// These rules look at the full record; ClaimVerification is the read-only twin over the
// index's projection, and the two differ where each says so. Free functions; any thread.
#pragma once

#include "core/notes/ClaimPassage.h"
#include "core/model/Meeting.h"
#include "core/notes/NotesDefaults.h"
#include "core/model/EvidenceClaim.h"
#include "core/notes/QuoteCheck.h"
#include "core/transcript/TranscriptHit.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::EvidenceReview {

// Whether the recording behind a passage can still be played, as the caller knows it.
using AudioTest = std::function<bool(const TranscriptSegment& passage)>;

// The statements of a notes text, in document order.
std::vector<EvidenceClaim> claims(std::string_view notes);

// A person's links not orphaned, for a statement of the current notes, naming an existing
// passage; in stored order. Links filed by an assistant are never among them.
std::vector<EvidenceLink> liveLinks(const Meeting& meeting);
// Links with an orphan time, in stored order.
std::vector<EvidenceLink> orphanedLinks(const Meeting& meeting);

// Of the person's links for the statement's key that are not orphaned, the latest whose passage exists
// and passes `hasAudio`. Only the key counts, not the current notes or the not-supported marker.
std::optional<TranscriptSegment> confirmedSegment(const EvidenceClaim& claim, const Meeting& meeting,
                                                  const AudioTest& hasAudio);
bool isConfirmed(const EvidenceClaim& claim, const Meeting& meeting, const AudioTest& hasAudio);

// The confirming passage, else the best suggested passage that passes `hasAudio` (searched
// with the not-supported marker removed); none when neither exists.
std::optional<ClaimPassage> passage(const EvidenceClaim& claim, const Meeting& meeting, const AudioTest& hasAudio);

// The passages matching the statement's whole text with a score of at least 0.3, best first,
// at most three.
std::vector<TranscriptHit> suggestedPassages(const EvidenceClaim& claim, const Meeting& meeting);

// Whether the statement holds a double quote (straight or left curly), and so may quote the
// transcript.
bool quotes(const EvidenceClaim& claim);

// The statement's quotations the transcript does not contain, in order; for a statement that
// quotes nothing, none, without building a checker. `check` is reused when given (build one per
// meeting for several statements, and only once one quotes: it copies every transcript text).
std::vector<std::string> unmatchedQuotes(const EvidenceClaim& claim, const Meeting& meeting,
                                         const QuoteCheck* check = nullptr);

// The checker over the meeting's transcript (the edited one, else the generated one) and the
// text of every passage, joined by newlines.
QuoteCheck quoteCheck(const Meeting& meeting);
// Whether `check` holds what quoteCheck(meeting) would, compared without building that text.
bool quoteCheckHolds(const QuoteCheck& check, const Meeting& meeting);

// "## Evidence review", a blank line and one line per statement; none without statements.
// Linked statements name their recording as a file link when `linksToFiles`.
std::optional<std::string> markdown(const Meeting& meeting,
                                    bool linksToFiles = NotesDefaults::EvidenceReview::markdownLinksToFiles);

}  // namespace nolt::EvidenceReview

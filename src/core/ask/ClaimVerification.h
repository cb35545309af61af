// Which statements of a meeting's AI notes a person confirmed against the recording, from the
// library index's read-only projection of the meeting, and the label of a passage's track shown
// wherever a passage is shown (its clock text is AudioTimeText's).
//
// A statement is marked not supported when its text begins with the notes' not-supported
// marker, whatever links exist; otherwise it is confirmed by the latest link in stored order
// that is not orphaned, names an existing passage and whose recording is still listed (removed
// or not); otherwise unverified. Free functions of their arguments; any thread.
#pragma once

#include "core/ask/VerifiedClaim.h"
#include "core/storage/LibraryMeeting.h"

#include <string>
#include <string_view>
#include <vector>

namespace nolt::ClaimVerification {

// The statements of the meeting's notes in document order.
std::vector<VerifiedClaim> claims(const LibraryMeeting& meeting);

// "Mic", "System audio" and "Imported" for the three known tracks; any other name capitalised
// word by word ("call audio" gives "Call Audio").
std::string sourceLabel(std::string_view source);

}  // namespace nolt::ClaimVerification

// What the note documents, briefs, histories and exports need of the evidence review: clock
// and track texts of passages and the hedge check. These follow the evidence subsystem's own
// rules exactly, so that it can take them over unchanged when it is built.
// Free functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt::NoteEvidence {

// A passage start as "mm:ss" below an hour ("00:42") and "h:mm:ss" from an hour on
// ("1:02:05"); the fraction is dropped and a negative value counts as 0. "Time unavailable"
// for a value that is not finite or too large for a 64-bit integer.
std::string clock(double seconds);

// "microphone" gives "Mic", "system" "System audio", "imported" "Imported"; any other track
// name comes back capitalised ("call audio" gives "Call Audio").
std::string sourceLabel(std::string_view source);

// The hedge phrases ("not sure", "only if", ...) and hedge words ("maybe", "might", ...) in
// `text`, lower-cased, each once, in order of position. A phrase matches anywhere; a word only
// as a whole word, and not when a phrase found holds it.
std::vector<std::string> hedges(std::string_view text);

}  // namespace nolt::NoteEvidence

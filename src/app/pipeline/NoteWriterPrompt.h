// What the note writer is given for one meeting: the fixed English instructions with the
// meeting template's section below them, and the user message of rough notes, the writer's
// transcript (speaker-labelled, after the invite's term-spelling hint when there is one) and
// the attached material, marked as untrusted source text. The person's vocabulary is not part
// of it. Pure: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/Meeting.h"

namespace nolt::NoteWriterPrompt {

// The 21 fixed sentences, ending in two line breaks.
std::string_view fixedInstructions();
// The fixed sentences followed by the template section (outline cut at 10,000 characters).
std::string instructions(const Meeting& meeting);
// The invite's term-spelling hint and a blank line when there is one, then the meeting's
// transcript with a speaker or source label per passage.
std::string writerTranscript(const Meeting& meeting, const std::optional<std::string>& yourName);
// "ROUGH NOTES:\n…\n\nTRANSCRIPT:\n…", and the material under its heading when there is any.
std::string userMessage(std::string_view roughNotes, std::string_view transcript, std::string_view materials);

}  // namespace nolt::NoteWriterPrompt

// The transcript that the note writer receives: the meeting's edited transcript when there is
// one; otherwise, once the person has named speakers, a paragraph naming them followed by one
// line per passage in meeting-clock order ("[05:07 Dana] We ship on Friday."), each labelled
// with its attributed speaker or "Speaker uncertain"; otherwise the generated transcript.
// Pure functions of the values passed; any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/speakers/SpeakerRoster.h"

#include <optional>
#include <string>
#include <string_view>

namespace nolt {
class Meeting;
}

namespace nolt::SpeakerTranscript {

// The writer's transcript; always a text, possibly empty.
std::string writerTranscript(const Meeting& meeting, std::optional<std::string_view> yourName);

// The roster's distinctName for the passage, unchanged (the Markdown export labels with it).
std::optional<std::string> distinctName(const UUID& passageID, const SpeakerRoster& roster);

}  // namespace nolt::SpeakerTranscript

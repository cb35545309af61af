// The names offered when naming one speaker of a meeting, best first, each with where it came
// from: what the speaker said about themself in their own passages, the labels of recording
// tracks, the calendar invitees, then the names mentioned in the transcript and notes, most
// often first. A name another named speaker carries, or the person's own name, is never offered;
// a word the meeting also uses in lower case ("mark", "will") is no name. Worked out afresh
// from the meeting on each request; nothing is kept and nothing leaves the computer.
//
// Pure but for the tagger, which is immutable: any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/speakers/NameTagger.h"
#include "core/model/Meeting.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct SpeakerNameSuggestion {
    std::string name;
    std::string reason;
    // Names that differ only in letter case are one suggestion.
    std::string id() const;
    bool operator==(const SpeakerNameSuggestion&) const = default;
};

namespace SpeakerNameSuggestions {

// At most `limit` suggestions for `speaker` (none: for a new speaker) of the meeting.
std::vector<SpeakerNameSuggestion> suggestions(const SpeakerRoster::Speaker* speaker, const Meeting& meeting,
                                               const SpeakerRoster& roster, const std::optional<std::string>& yourName,
                                               std::size_t limit, const NameTagger& tagger);

}  // namespace SpeakerNameSuggestions

}  // namespace nolt

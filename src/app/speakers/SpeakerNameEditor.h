// The form that names one speaker of a meeting, as it opens: its title, explanation, field
// placeholder, the name it starts from and its clear button, if any. The person's own speaker
// edits the library-wide name, which every meeting uses for their microphone; any other speaker
// is named for this meeting only. SpeakerRosterActions::saveName stores what the form holds.
//
// Pure: any thread.
#pragma once

#include <optional>
#include <string>

#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct SpeakerNameEditor {
    std::string title;
    std::string explanation;
    std::string placeholder;
    std::string name;
    // "Use “You”" or "Clear name": empties the field and saves.
    std::optional<std::string> clearTitle;

    bool operator==(const SpeakerNameEditor&) const = default;

    static SpeakerNameEditor open(const SpeakerRoster::Speaker& speaker, const std::optional<std::string>& yourName);
};

}  // namespace nolt

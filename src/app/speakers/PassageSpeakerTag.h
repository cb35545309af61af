// The speaker tag at the head of a transcript passage: who said it (or that the speaker is
// uncertain or unknown) in the speaker's colour, its help and screen-reader name, which speaker
// its menu marks as chosen, and whether the menu offers going back to the automatic speaker.
//
// Pure: any thread.
#pragma once

#include <optional>
#include <string>

#include "core/model/TranscriptSegment.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct PassageSpeakerTag {
    std::string text;
    // The palette position; none for the muted colour.
    std::optional<int> colorIndex;
    // Drawn in the caution colour with a question mark: the speaker is uncertain.
    bool uncertain = false;
    std::string help;
    std::string accessibleName;
    // The speaker the attribution decides, checked in the menu.
    std::optional<std::string> chosenID;
    // "Use the automatic speaker" is offered.
    bool manual = false;

    bool operator==(const PassageSpeakerTag&) const = default;

    static PassageSpeakerTag of(const TranscriptSegment& passage, const SpeakerRoster& roster);

    static constexpr std::string_view promptTitle = "Who said this passage?";
    static constexpr std::string_view promptMessage = "Only this passage moves. Other passages keep their speaker.";
};

}  // namespace nolt

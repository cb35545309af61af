/*
 * Searches the roster in order and wraps the position found by kColorCount, so position 9 gives 9
 * % 8 = 1; an unmatched key ends in no colour.
 */
#include "app/speakers/SpeakerPalette.h"

namespace nolt::SpeakerPalette {

std::optional<int> colorIndex(std::optional<std::string_view> speakerID, const SpeakerRoster& roster) {
    if (!speakerID) return std::nullopt;
    const std::vector<SpeakerRoster::Speaker>& speakers = roster.speakers();
    for (std::size_t position = 0; position < speakers.size(); ++position) {
        if (speakers[position].id == *speakerID) return static_cast<int>(position % kColorCount);
    }
    return std::nullopt;
}

}  // namespace nolt::SpeakerPalette

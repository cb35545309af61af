#include "app/speakers/SpeakerPassageGroup.h"

#include <algorithm>
#include <unordered_map>

namespace nolt {

namespace {

bool isSeparatedVoice(const SpeakerRoster::Speaker& speaker) {
    return std::ranges::any_of(speaker.voices, [](const std::string& voice) { return voice.starts_with("voice:"); });
}

}  // namespace

std::vector<SpeakerPassageGroup> SpeakerPassageGroup::groups(const SpeakerRoster& roster,
                                                             std::span<const TranscriptSegment> ordered) {
    std::vector<SpeakerPassageGroup> groups;
    // Keyed by views of the roster's keys, which outlive this call: no string per passage.
    std::unordered_map<std::string_view, std::size_t> positions;
    for (const TranscriptSegment& passage : ordered) {
        const SpeakerRoster::Attribution* attribution = roster.attribution(passage.id);
        const SpeakerRoster::Speaker* decided = attribution ? roster.speaker(attribution->speakerID) : nullptr;
        const SpeakerRoster::Speaker* likely = attribution ? roster.speaker(attribution->likelySpeakerID) : nullptr;
        const SpeakerRoster::Speaker* proposed = likely && isSeparatedVoice(*likely) ? likely : nullptr;
        const SpeakerRoster::Speaker* chosen = decided ? decided : proposed;
        const std::string_view key = chosen ? std::string_view(chosen->id) : unassignedID;
        auto [found, added] = positions.try_emplace(key, groups.size());
        if (added) {
            // One roster key is one speaker, so its name holds for every passage of the group.
            groups.push_back({.id = std::string(key), .name = chosen ? chosen->name : std::string(unassignedName)});
        }
        SpeakerPassageGroup& group = groups[found->second];
        group.passageIDs.push_back(passage.id);
        if (!decided && proposed) group.proposed = true;
    }
    return groups;
}

}  // namespace nolt

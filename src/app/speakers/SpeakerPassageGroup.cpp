/*
 * Sorts passages into groups in one pass, by pointers to the roster's speakers. The roster's
 * attribution of a passage gives a decided and a likely speaker, and the one chosen, or null, is
 * the key that finds the group. The roster must outlive the pass, since the keys point into it.
 */
#include "app/speakers/SpeakerPassageGroup.h"

#include <algorithm>
#include <unordered_map>

namespace nolt {

namespace {

// One voice with the prefix is enough, so a speaker merged from a track and a separated voice
// counts.
bool isSeparatedVoice(const SpeakerRoster::Speaker& speaker) {
    return std::ranges::any_of(speaker.voices, [](const std::string& voice) { return voice.starts_with("voice:"); });
}

}  // namespace

std::vector<SpeakerPassageGroup> SpeakerPassageGroup::groups(const SpeakerRoster& roster,
                                                             std::span<const TranscriptSegment> ordered) {
    std::vector<SpeakerPassageGroup> groups;
    // Keyed by the roster's speaker (none for the unassigned group): one roster key is one
    // speaker, and its address costs no hashing of its text per passage.
    std::unordered_map<const SpeakerRoster::Speaker*, std::size_t> positions;
    for (const TranscriptSegment& passage : ordered) {
        const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
        const SpeakerRoster::Speaker* decided = attribution ? roster.speaker(attribution->speakerID()) : nullptr;
        const SpeakerRoster::Speaker* likely = attribution ? roster.speaker(attribution->likelySpeakerID()) : nullptr;
        const SpeakerRoster::Speaker* proposed = likely && isSeparatedVoice(*likely) ? likely : nullptr;
        const SpeakerRoster::Speaker* chosen = decided ? decided : proposed;
        // The size before the push is the new group's index: with two groups present, a new
        // speaker gets 2.
        auto [found, added] = positions.try_emplace(chosen, groups.size());
        if (added) {
            groups.push_back({.id = chosen ? chosen->id : std::string(unassignedID),
                              .name = chosen ? chosen->name : std::string(unassignedName)});
        }
        SpeakerPassageGroup& group = groups[found->second];
        group.passageIDs.push_back(passage.id);
        // One such passage marks the whole group.
        if (!decided && proposed) group.proposed = true;
    }
    return groups;
}

}  // namespace nolt

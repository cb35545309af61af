/*
 * Builds the review in two layers. SpeakerReviewBasis::of orders the passages and rates each
 * against a roster without names or choices; SpeakerReviewPresentation::build then groups the same
 * passages by the full roster and lays manual choices over copies of the rated ones. The cache
 * compares its key with the meeting and runs both layers, the second alone, or neither. build()
 * does not check that a basis belongs to the meeting it is given, so the caller must see to that.
 */
#include "app/speakers/SpeakerReviewPresentation.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "core/speakers/MeetingSpeakers.h"
#include "core/text/TextFolding.h"
#include "core/transcript/MeetingClock.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt {

namespace {

using Kind = SpeakerMatchStrength::Kind;

// An analysis without turns does not count, so its recording is still reported as not analysed.
bool analysed(const Meeting& meeting, const UUID& recording) {
    return std::ranges::any_of(meeting.speakerAnalyses, [&](const SpeakerAnalysis& analysis) {
        return analysis.audioArtifactID == recording && !analysis.turns.empty();
    });
}

// The roster without the person's names and choices. Only what the roster reads is copied: the
// passages come ordered, and copying their texts and the notes made this the rebuild's largest cost.
SpeakerRoster automaticRoster(const Meeting& meeting, std::span<const TranscriptSegment> ordered) {
    // People and assignments stay empty here, which keeps them out of the strengths. Anything more
    // that the automatic roster comes to depend on must be copied here and compared in
    // sameRecordings(), or the cache would keep an outdated basis.
    Meeting bare(meeting.createdAt);
    bare.audio = meeting.audio;
    bare.speakerAnalyses = meeting.speakerAnalyses;
    bare.captureMode = meeting.captureMode;
    return MeetingSpeakers::speakerRoster(bare, std::nullopt, ordered);
}

// Compared in place, so that an unchanged meeting costs no copy of its passages.
bool sameRecordings(const SpeakerReviewSnapshot& key, const Meeting& meeting) {
    // The passages are compared last, so a difference in an earlier field ends the comparison
    // before the texts are read.
    return key.meetingID == meeting.id && key.captureMode == meeting.captureMode &&
           key.startedAt == meeting.startedAt && key.records == meeting.transcriptionRecords &&
           key.audio == meeting.audio && key.analyses == meeting.speakerAnalyses &&
           key.passages == meeting.transcriptSegments;
}

bool sameChoices(const SpeakerReviewSnapshot& key, const Meeting& meeting, const std::optional<std::string>& yourName) {
    // The fields compared here are the ones presentation() refreshes in a kept key; the two lists
    // must stay in step.
    return key.people == meeting.speakers && key.assignments == meeting.speakerAssignments && key.yourName == yourName;
}

}  // namespace

std::string_view SpeakerMatchStrength::label() const {
    switch (kind) {
        case Kind::needsListening: return "Needs listening";
        case Kind::yourChoice: return "Assigned by you";
        case Kind::clearVoice: return "Clear voice match";
        case Kind::notAnalyzed: return "Not analyzed";
        case Kind::audioTrack: return "From audio track";
    }
    return "";
}

std::string_view SpeakerMatchStrength::help() const {
    switch (kind) {
        case Kind::needsListening:
            // A strength without a reason gets the text for no clear voice.
            switch (reason.value_or(SpeakerRoster::Uncertainty::noClearVoice)) {
                case SpeakerRoster::Uncertainty::noClearVoice: return "No single voice covers most of this passage.";
                case SpeakerRoster::Uncertainty::overlappingVoices: return "Voices overlap in this passage.";
                case SpeakerRoster::Uncertainty::shortTurn: return "The matching voice turn is very short.";
            }
            return "";
        case Kind::yourChoice: return "Your assignment overrides the suggested speaker for this passage.";
        case Kind::clearVoice:
            return "One detected voice covers most of this passage without significant overlap. Listen to check who it is.";
        case Kind::notAnalyzed:
            return "Voices have not been separated in this recording part. These passages may contain different people.";
        case Kind::audioTrack:
            return "This label comes from the recording track, not a detected voice. A microphone can contain several "
                   "people.";
    }
    return "";
}

// Tests from strongest to weakest: a certain separated voice, then a track label, then the two
// uncertain cases, which differ in whether the recording has any analysed turns.
SpeakerMatchStrength SpeakerMatchStrength::unchosen(const TranscriptSegment& passage, const Meeting& meeting,
                                                    const SpeakerRoster& automatic) {
    const std::optional<SpeakerRoster::Attribution> attribution = automatic.attribution(passage.id);
    const SpeakerRoster::Speaker* speaker = attribution ? automatic.speaker(attribution->speakerID()) : nullptr;
    const bool certain = attribution && !attribution->isUncertain();
    if (speaker && certain &&
        std::ranges::any_of(speaker->voices, [](const std::string& voice) { return voice.starts_with("voice:"); })) {
        return {Kind::clearVoice};
    }
    // Past the test above, a certain attribution has no separated voice behind it, so it rests on
    // the track, as does a passage without attribution.
    if (!attribution || certain) return {Kind::audioTrack};
    if (!analysed(meeting, passage.audioArtifactID)) return {Kind::notAnalyzed};
    return {Kind::needsListening, attribution->uncertainty()};
}

SpeakerReviewGroup::SpeakerReviewGroup(SpeakerPassageGroup group, std::vector<SpeakerReviewPassage> passages)
    : group(std::move(group)), passages(std::move(passages)) {
    // `this->` is needed: the plain name means the parameter, which has already been moved from.
    for (const SpeakerReviewPassage& passage : this->passages) {
        needsReviewCount += passage.strength.needsReview() ? 1 : 0;
        chosenCount += passage.strength.kind == Kind::yourChoice ? 1 : 0;
    }
}

std::string SpeakerReviewGroup::summary() const {
    const int count = static_cast<int>(passages.size());
    // Past this line each passage is either chosen or a clear match, so the subtraction below
    // counts the clear ones: 5 passages with 2 chosen give 3 clear. Track labels and unanalysed
    // passages count as needing review.
    if (needsReviewCount >= 1) return fmt::format("{} need review", needsReviewCount);
    if (chosenCount == count) return "Assigned by you";
    if (chosenCount == 0) return "Clear voice matches";
    return fmt::format("{} clear \u00B7 {} assigned by you", count - chosenCount, chosenCount);
}

SpeakerReviewBasis SpeakerReviewBasis::of(const Meeting& meeting) {
    std::vector<TranscriptSegment> ordered = TranscriptTimeline::orderedSegments(meeting);
    SpeakerRoster automatic = automaticRoster(meeting, ordered);
    const MeetingClock clock(meeting);
    std::unordered_map<UUID, SpeakerReviewPassage> passages;
    passages.reserve(ordered.size());
    for (const TranscriptSegment& segment : ordered) {
        // Checking first also spares a repeated passage the rating and the folding of its text.
        if (passages.contains(segment.id)) continue;  // the first in timeline order wins
        passages.emplace(segment.id,
                         SpeakerReviewPassage{.segment = segment,
                                              .seconds = clock.seconds(segment),
                                              .strength = SpeakerMatchStrength::unchosen(segment, meeting, automatic),
                                              .searchText = TextFolding::folded(segment.text)});
    }
    // The moves must come after the loop, which reads both the ordered passages and the automatic
    // roster.
    return {.ordered = std::move(ordered), .automatic = std::move(automatic), .passages = std::move(passages)};
}

SpeakerReviewPresentation SpeakerReviewPresentation::build(const Meeting& meeting,
                                                           const std::optional<std::string>& yourName) {
    return build(meeting, yourName, SpeakerReviewBasis::of(meeting));
}

SpeakerReviewPresentation SpeakerReviewPresentation::build(const Meeting& meeting,
                                                           const std::optional<std::string>& yourName,
                                                           const SpeakerReviewBasis& basis) {
    // Unlike the automatic roster, this one includes names, choices and the person's own name, so
    // it decides the groups but not the strengths.
    SpeakerRoster roster = MeetingSpeakers::speakerRoster(
        meeting, yourName ? std::optional<std::string_view>(*yourName) : std::nullopt, basis.ordered);
    // Only an assignment makes a choice: without any, no passage needs looking up for one.
    const bool anyChoice = !meeting.speakerAssignments.empty();
    std::vector<SpeakerReviewGroup> groups;
    for (SpeakerPassageGroup& group : SpeakerPassageGroup::groups(roster, basis.ordered)) {
        std::vector<SpeakerReviewPassage> members;
        members.reserve(group.passageIDs.size());
        for (const UUID& id : group.passageIDs) {
            const auto found = basis.passages.find(id);
            if (found == basis.passages.end()) continue;
            // A copy, because the basis is used again by later builds: once a choice is cleared,
            // the next build finds the unchosen strength still there.
            SpeakerReviewPassage& member = members.emplace_back(found->second);
            const std::optional<SpeakerRoster::Attribution> chosen = anyChoice ? roster.attribution(id) : std::nullopt;
            // Replaces the whole strength, so a reason left from needsListening goes too.
            if (chosen && chosen->isManual()) member.strength = {Kind::yourChoice};
        }
        // The group is moved only after the loop over its passageIDs has ended.
        groups.emplace_back(std::move(group), std::move(members));
    }
    return {.roster = std::move(roster), .groups = std::move(groups)};
}

// The returned reference lasts until a later call rebuilds the value, so callers should not hold
// it across calls.
const SpeakerReviewPresentation& SpeakerReviewPresentationCache::presentation(
    const Meeting& meeting, const std::optional<std::string>& yourName) {
    // On the first call the key is empty, so the basis is built. After a rename only the people
    // differ: this is true, sameChoices() is false, and the basis stays.
    const bool sameBasis = key_ && sameRecordings(*key_, meeting);
    if (sameBasis && sameChoices(*key_, meeting, yourName)) return *value_;
    if (sameBasis) {
        // The rest of the key already equals the meeting, so copying these three fields brings it
        // up to date without copying the passages.
        key_->people = meeting.speakers;
        key_->assignments = meeting.speakerAssignments;
        key_->yourName = yourName;
    } else {
        key_ = SpeakerReviewSnapshot::of(meeting, yourName);
        basis_.emplace(SpeakerReviewBasis::of(meeting));
    }
    value_.emplace(SpeakerReviewPresentation::build(meeting, yourName, *basis_));
    return *value_;
}

}  // namespace nolt

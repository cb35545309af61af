// The review window's voice groups and match strengths, built from a meeting's passages,
// recording, speaker analysis and choices; and the cache that rebuilds only on a new snapshot.
#include "app/speakers/SpeakerReviewPresentation.h"

#include <gtest/gtest.h>

#include <functional>

namespace nolt {
namespace {

using Kind = SpeakerMatchStrength::Kind;

// Four passages of one imported recording at 0, 4, 8 and 12 s; the analysis, when given,
// hears voice A over the first two, nobody clearly over the third (A and B overlap), B last.
Meeting meeting(bool analysed) {
    Meeting made(Timestamp(0));
    AudioArtifact recording{.source = AudioArtifact::Source::imported, .relativePath = "audio/a.wav"};
    // Each passage lasts 3.5 s, so they cover 0 to 3.5, 4 to 7.5, 8 to 11.5 and 12 to 15.5 s, with
    // gaps between them.
    for (double start : {0.0, 4.0, 8.0, 12.0}) {
        made.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = recording.id,
                                                            .source = recording.source,
                                                            .startSeconds = start,
                                                            .endSeconds = start + 3.5,
                                                            .text = start == 8 ? "Café au lait" : "words"});
    }
    if (analysed) {
        // The third passage, 8 to 11.5 s, has A for 2 s (8 to 10) and B for 3.3 s (8.2 to 11.5),
        // both at once for 1.8 s. The other passages each meet one voice only.
        made.speakerAnalyses.push_back(
            SpeakerAnalysis{.audioArtifactID = recording.id,
                            .engine = "offlineVBx",
                            .turns = {{.speakerID = "A", .startSeconds = 0, .endSeconds = 10},
                                      {.speakerID = "B", .startSeconds = 8.2, .endSeconds = 16}}});
    }
    // Moved in last, because the passages and the analysis above read its id and source.
    made.audio.push_back(std::move(recording));
    return made;
}

// The strengths in the order of time, whatever groups the passages fell into, so that index 2 is
// the passage at 8 s in every test.
std::vector<Kind> kinds(const SpeakerReviewPresentation& shown) {
    std::vector<std::pair<double, Kind>> all;
    for (const SpeakerReviewGroup& group : shown.groups) {
        for (const SpeakerReviewPassage& passage : group.passages)
            all.emplace_back(passage.seconds, passage.strength.kind);
    }
    // Pairs sort by their first part, the start time; the starts all differ, so the kind does not
    // affect the order.
    std::ranges::sort(all);
    std::vector<Kind> result;
    for (const auto& [seconds, kind] : all) result.push_back(kind);
    return result;
}

TEST(SpeakerReviewPresentation, WithoutAnAnalysisEveryPassageIsFromItsTrackInOneGroup) {
    const SpeakerReviewPresentation shown = SpeakerReviewPresentation::build(meeting(false), std::nullopt);
    ASSERT_EQ(shown.groups.size(), 1U);
    EXPECT_EQ(shown.groups[0].passages.size(), 4U);
    EXPECT_EQ(kinds(shown), std::vector<Kind>(4, Kind::audioTrack));
    // A match known only from its track counts as needing review.
    EXPECT_EQ(shown.groups[0].summary(), "4 need review");
}

TEST(SpeakerReviewPresentation, SeparatedVoicesAreClearAndTheOverlapNeedsListening) {
    const SpeakerReviewPresentation shown = SpeakerReviewPresentation::build(meeting(true), std::nullopt);
    const std::vector<Kind> found = kinds(shown);
    EXPECT_EQ(found[0], Kind::clearVoice);
    EXPECT_EQ(found[1], Kind::clearVoice);
    // The passage where A and B overlap.
    EXPECT_EQ(found[2], Kind::needsListening);
    EXPECT_EQ(found[3], Kind::clearVoice);
    // Groups in the order of their first passage; the uncertain one joins its likely voice.
    ASSERT_GE(shown.groups.size(), 2U);
    EXPECT_EQ(shown.groups[0].group.name, "Speaker 1");
    EXPECT_EQ(shown.groups[0].passages.front().seconds, 0);
    // The sum over the groups shows that no passage was lost or put into two groups.
    std::size_t total = 0;
    for (const SpeakerReviewGroup& group : shown.groups) total += group.passages.size();
    EXPECT_EQ(total, 4U);
}

TEST(SpeakerReviewPresentation, AManualChoiceIsYoursAndNamingChangesNoStrength) {
    Meeting named = meeting(true);
    const SpeakerReviewPresentation before = SpeakerReviewPresentation::build(named, std::nullopt);
    const UUID record = UUID::random();
    // The record claims voice A through its key: "voice:", the recording's id, then ":A". This
    // names the voice without choosing any passage, so the strengths must stay the same.
    named.speakers = {
        MeetingSpeaker{.id = record, .name = "Ann", .voices = {"voice:" + named.audio[0].id.text() + ":A"}}};
    EXPECT_EQ(kinds(SpeakerReviewPresentation::build(named, std::nullopt)), kinds(before));
    // Chosen by hand, the unclear third passage goes from needing a listen to being the user's
    // choice.
    named.speakerAssignments = {SpeakerAssignment{.segmentID = named.transcriptSegments[2].id, .speakerID = record}};
    const SpeakerReviewPresentation chosen = SpeakerReviewPresentation::build(named, std::nullopt);
    EXPECT_EQ(kinds(chosen)[2], Kind::yourChoice);
    EXPECT_EQ(chosen.groups[0].group.name, "Ann");
}

TEST(SpeakerReviewGroup, SummariesCountWhatNeedsReviewAndWhatIsYours) {
    // Only the strengths matter to summary(), so the passages carry nothing else.
    const auto group = [](std::vector<Kind> strengths) {
        std::vector<SpeakerReviewPassage> passages;
        for (Kind kind : strengths) passages.push_back({.strength = {kind}});
        return SpeakerReviewGroup(SpeakerPassageGroup{.id = "g", .name = "G"}, std::move(passages));
    };
    // With nothing left to review, both counts are given: three clear and two chosen.
    EXPECT_EQ(
        group({Kind::yourChoice, Kind::yourChoice, Kind::clearVoice, Kind::clearVoice, Kind::clearVoice}).summary(),
        "3 clear \u00B7 2 assigned by you");
    // A single passage to review pushes the other counts out of the text.
    EXPECT_EQ(group({Kind::yourChoice, Kind::notAnalyzed, Kind::clearVoice}).summary(), "1 need review");
    EXPECT_EQ(group({Kind::yourChoice, Kind::yourChoice}).summary(), "Assigned by you");
    EXPECT_EQ(group({Kind::clearVoice}).summary(), "Clear voice matches");
    // A group without passages gets the same text as one chosen entirely by hand.
    EXPECT_EQ(group({}).summary(), "Assigned by you");
}

TEST(SpeakerReviewPresentationCache, RebuildsOnlyWhenTheSnapshotChanges) {
    SpeakerReviewPresentationCache cache;
    Meeting shown = meeting(true);
    const SpeakerReviewPresentation* first = &cache.presentation(shown, std::nullopt);
    const std::size_t groups = first->groups.size();
    // The groups do not show the title, so their number stays the same.
    shown.title = "Renamed";
    EXPECT_EQ(cache.presentation(shown, std::nullopt).groups.size(), groups);
    // A copy, not a reference: the next call may replace what the cache holds.
    const std::string before = cache.presentation(shown, std::nullopt).groups[0].passages[0].searchText;
    shown.transcriptSegments[0].text = "Éclair";
    EXPECT_NE(cache.presentation(shown, std::nullopt).groups[0].passages[0].searchText, before);
    // The search text is in lower case and without accents, so "Éclair" is found by typing
    // "eclair".
    EXPECT_EQ(cache.presentation(shown, std::nullopt).groups[0].passages[0].searchText, "eclair");
}

// A rename, a choice and the person's own name rebuild from the kept recordings' part: each
// step shows what a build from scratch shows.
TEST(SpeakerReviewPresentationCache, AfterNamesAndChoicesShowsWhatAFreshBuildShows) {
    // Filled once before the steps, so that the first step already meets a kept result.
    SpeakerReviewPresentationCache cache;
    Meeting shown = meeting(true);
    (void)cache.presentation(shown, std::nullopt);
    const UUID record = UUID::random();
    const std::string voice = "voice:" + shown.audio[0].id.text() + ":A";
    std::optional<std::string> yourName;
    // The steps build on each other, and each changes one kind of input: a new name, a changed
    // name, a chosen passage, the user's own name and, last, the recording's passages themselves.
    const std::vector<std::function<void()>> steps = {
        [&] { shown.speakers = {MeetingSpeaker{.id = record, .name = "Ann", .voices = {voice}}}; },
        [&] { shown.speakers[0].name = "Anna"; },
        [&] { shown.speakerAssignments = {{.segmentID = shown.transcriptSegments[2].id, .speakerID = record}}; },
        [&] { yourName = "Sam"; },
        [&] { shown.transcriptSegments[3].endSeconds = 13; },
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        steps[step]();
        // The same cache goes through all steps, while the build below starts from nothing. A part
        // wrongly kept from an earlier step shows up as a difference, and the step number says
        // where.
        const SpeakerReviewPresentation& cached = cache.presentation(shown, yourName);
        const SpeakerReviewPresentation fresh = SpeakerReviewPresentation::build(shown, yourName);
        EXPECT_EQ(cached.groups, fresh.groups) << "step " << step;
        EXPECT_EQ(cached.roster.speakers(), fresh.roster.speakers()) << "step " << step;
    }
    // The end state: the second name has replaced the first, and the user's own name "Sam" has not
    // displaced it.
    EXPECT_EQ(cache.presentation(shown, yourName).groups[0].group.name, "Anna");
    // The choice made in the third step outlasts the later changes, including the shortened last
    // passage.
    EXPECT_EQ(kinds(cache.presentation(shown, yourName))[2], Kind::yourChoice);
}

}  // namespace
}  // namespace nolt

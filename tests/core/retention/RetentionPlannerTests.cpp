/*
 * Builds meetings in memory and checks what RetentionPlanner decides for their recordings, with
 * the current time passed in as a number so that no case depends on a clock. MeetingBuilder starts
 * from a meeting that nothing protects, and a test then adds the one thing it wants to see. The
 * verdicts helper flattens a plan into one entry per available recording, so an expectation reads
 * in the order the recordings were added. The first test covers the automatic plan, the later ones
 * the evidence lookup, the manual plan and the table of protections.
 */
#include "core/retention/RetentionPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace nolt {
namespace {

using RetentionPlanner::Protection;
using Mode = AudioRetentionPolicy::Mode;

// Seconds, the unit the tests hand to Timestamp, so 10 * kDay is the end of the tenth day after
// zero.
constexpr double kDay = 86'400;

// A meeting that ended at day 10 with written notes, whose recordings are all transcribed.
struct MeetingBuilder {
    Meeting meeting{Timestamp(0)};

    // These defaults clear the ways a meeting protects itself: it is ready, so not busy, and its
    // notes are not blank. The end at day 10 is the anchor the day-counting cases add to. Changing
    // a default here shifts the expected verdicts of many cases.
    MeetingBuilder() {
        meeting.title = "Weekly";
        meeting.state = Meeting::State::ready;
        meeting.endedAt = Timestamp(10 * kDay);
        meeting.enhancedNotes = "## Notes";
    }
    // The returned reference points into the meeting's vector, and a further add may move the
    // elements. Copy the id or finish with the reference before adding again. The file number is
    // the count before the push, so the first recording is audio-0.m4a.
    AudioArtifact& add(bool transcribed = true, std::optional<std::int64_t> bytes = 100) {
        AudioArtifact artifact;
        artifact.id = UUID::random();
        artifact.relativePath = "audio-" + std::to_string(meeting.audio.size()) + ".m4a";
        artifact.byteCount = bytes;
        meeting.audio.push_back(artifact);
        if (transcribed) meeting.transcribedArtifactIDs.push_back(artifact.id);
        return meeting.audio.back();
    }
    // Adds a record beside the transcribed mark rather than instead of it: a recording from add()
    // stays in transcribedArtifactIDs and is still reported as noSpeechFound.
    void noSpeech(const UUID& artifact) {
        TranscriptionRecord record;
        record.audioArtifactID = artifact;
        record.noSpeech = true;
        meeting.transcriptionRecords.push_back(record);
    }
    // Returns a copy of the new id, so it stays usable when more passages are added. Evidence
    // links and revisions name this id, and the planner has to go through the segment to reach the
    // recording.
    UUID passage(const UUID& artifact) {
        TranscriptSegment segment;
        segment.id = UUID::random();
        segment.audioArtifactID = artifact;
        meeting.transcriptSegments.push_back(segment);
        return segment.id;
    }
};

// Gives one entry per recording still available: the protection that keeps it, or an empty
// optional when the plan deletes it. Plans covering several meetings work too, because items are
// matched by recording id.
std::vector<std::optional<Protection>> verdicts(const RetentionPlanner::Plan& plan, const Meeting& meeting) {
    std::vector<std::optional<Protection>> out;
    for (const AudioArtifact& artifact : meeting.availableAudio()) {
        std::optional<Protection> verdict;
        bool found = false;
        for (const auto& [item, protection] : plan.protectedItems) {
            if (item.artifactID == artifact.id) verdict = protection, found = true;
        }
        for (const auto& item : plan.deletions) found = found || item.artifactID == artifact.id;
        // An empty verdict means deletion, so without this check a recording the planner forgot
        // would pass for one it deletes.
        EXPECT_TRUE(found) << "recording missing from the plan";
        out.push_back(verdict);
    }
    return out;
}

// The table fixes the order of precedence as well as the reasons: several cases meet more than one
// protection and expect the earlier one.
TEST(RetentionPlanner, EveryKeptRecordingHasTheFirstReasonThatApplies) {
    using V = std::vector<std::optional<Protection>>;
    struct Case {
        const char* name;
        std::function<void(MeetingBuilder&)> setUp;
        // A mode is matched by its exact spelling. An unknown one, or a known one with different
        // capitals, keeps the audio even at 1e9 seconds, long after one day has passed.
        AudioRetentionPolicy policy;
        // The day is counted from the anchor and the limit itself is due. With the end at day 10
        // and no day count, 40 * kDay - 1 is notDueYet and 40 * kDay deletes. Counts of 0 and -4
        // act as 1, which makes day 11 the limit.
        double now;
        bool busy;
        V expected;
    };
    // These cases run at time 0, before the meeting's own end, so a deletion here shows that this
    // policy waits for no date.
    const AudioRetentionPolicy afterProcessing = AudioRetentionPolicy::deleteAfterProcessing();
    const Case cases[] = {
        {"pinned and recording",
         [](MeetingBuilder& b) {
             // Three reasons hold at once: untranscribed, still recording and pinned. The pin is
             // reported, and an override value the program does not know counts as one.
             b.add(false);
             b.meeting.state = Meeting::State::recording;
             b.meeting.audioRetentionOverride = AudioRetentionOverride("somethingNewer");
         },
         afterProcessing, 0, false, V{Protection::keepForeverPin}},
        {"busy by the set", [](MeetingBuilder& b) { b.add(false); }, afterProcessing, 0, true, V{Protection::busy}},
        {"processing",
         [](MeetingBuilder& b) {
             b.add();
             b.meeting.state = Meeting::State::processing;
         },
         afterProcessing, 0, false, V{Protection::busy}},
        {"one untranscribed track",
         [](MeetingBuilder& b) {
             // The finished track is held back too, with a reason of its own, because its
             // neighbour is untranscribed.
             b.add();
             b.add(false);
         },
         afterProcessing, 0, false, V{Protection::otherTrackPending, Protection::notTranscribed}},
        {"no speech on one track",
         [](MeetingBuilder& b) {
             b.add();
             b.noSpeech(b.add().id);
         },
         afterProcessing, 0, false, V{Protection::otherTrackPending, Protection::noSpeechFound}},
        {"removed recordings are left out",
         [](MeetingBuilder& b) {
             // This recording is untranscribed, yet once removed it neither appears in the plan
             // nor holds the other one back as pending.
             b.add(false).removedAt = Timestamp(5);
             b.add();
         },
         afterProcessing, 0, false, V{std::nullopt}},
        {"story chapter before material",
         [](MeetingBuilder& b) {
             // The ids are copied because the second add may move the first recording in memory.
             UUID both = b.add().id;
             UUID material = b.add().id;
             StoryChapter chapter;
             StoryChapterSource source;
             source.audioArtifactID = both;
             chapter.sources.push_back(source);
             b.meeting.storyChapters.push_back(chapter);
             // The first recording gets both a chapter and a material, so its storyChapter verdict
             // shows which comes first. The policy keeps everything anyway, so these reasons also
             // come before policyKeeps.
             for (UUID id : {both, material}) {
                 MeetingAttachment attachment;
                 attachment.audioMoment = AttachmentAudioMoment{id, 1, {}};
                 b.meeting.attachments.push_back(attachment);
             }
             b.meeting.attachments.emplace_back();  // a material without a moment matches nothing
         },
         AudioRetentionPolicy::keepForever(), 0, false, V{Protection::storyChapter, Protection::materialMoment}},
        {"blank notes",
         [](MeetingBuilder& b) {
             b.add();
             // Whitespace alone counts as no notes.
             b.meeting.enhancedNotes = " \n\t";
         },
         afterProcessing, 0, false, V{Protection::notesNotWritten}},
        {"newer mode keeps",
         [](MeetingBuilder& b) { b.add(); },
         {Mode("deleteWhenArchived"), 1},
         1e9,
         false,
         V{Protection::policyKeeps}},
        {"case differs keeps",
         [](MeetingBuilder& b) { b.add(); },
         {Mode("DeleteAfterDays"), 1},
         1e9,
         false,
         V{Protection::policyKeeps}},
        {"days absent: 30, just before",
         [](MeetingBuilder& b) { b.add(); },
         {Mode::deleteAfterDays, std::nullopt},
         40 * kDay - 1,
         false,
         V{Protection::notDueYet}},
        {"days absent: 30, exactly due",
         [](MeetingBuilder& b) { b.add(); },
         {Mode::deleteAfterDays, std::nullopt},
         40 * kDay,
         false,
         V{std::nullopt}},
        {"days 0 counts one day",
         [](MeetingBuilder& b) { b.add(); },
         {Mode::deleteAfterDays, 0},
         11 * kDay,
         false,
         V{std::nullopt}},
        {"negative days count one day",
         [](MeetingBuilder& b) { b.add(); },
         {Mode::deleteAfterDays, -4},
         11 * kDay - 1,
         false,
         V{Protection::notDueYet}},
        {"a later confirmation moves the anchor",
         [](MeetingBuilder& b) {
             UUID passage = b.passage(b.add().id);
             // Orphaned and unedited: not a protection, but its time still counts.
             EvidenceLink link = EvidenceLink::make("k", passage, Timestamp(20 * kDay));
             // The link was made on day 20, so seven days run to day 27 and day 26 is too early.
             // Counted from the meeting's end they would have run out on day 17.
             link.orphanedAt = Timestamp(21 * kDay);
             b.meeting.evidenceLinks.push_back(link);
         },
         {Mode::deleteAfterDays, 7},
         26 * kDay,
         false,
         V{Protection::notDueYet}},
        {"the notes' change stamp moves the anchor",
         [](MeetingBuilder& b) {
             b.add();
             // Day 30 plus seven is day 37, so day 36 is still too early although the meeting
             // ended on day 10.
             b.meeting.fieldModifiedAt["enhancedNotes"] = Timestamp(30 * kDay);
         },
         {Mode::deleteAfterDays, 7},
         36 * kDay,
         false,
         V{Protection::notDueYet}},
    };
    // Each case gets a fresh builder, so nothing carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingBuilder builder;
        c.setUp(builder);
        std::unordered_set<UUID> busy;
        // The meeting itself stays ready here; membership of this set alone makes it busy.
        if (c.busy) busy.insert(builder.meeting.id);
        std::vector<Meeting> meetings{builder.meeting};
        EXPECT_EQ(verdicts(RetentionPlanner::plan(meetings, c.policy, Timestamp(c.now), busy), builder.meeting),
                  c.expected);
        // The store's shared meetings give the same plan.
        const std::vector<std::shared_ptr<const Meeting>> shared{std::make_shared<const Meeting>(builder.meeting)};
        EXPECT_EQ(RetentionPlanner::plan(shared, c.policy, Timestamp(c.now), busy),
                  RetentionPlanner::plan(meetings, c.policy, Timestamp(c.now), busy));
    }
}

// Goes step by step on one meeting: an orphaned link alone backs nothing, then an edit of the same
// passage makes its recording count.
TEST(RetentionPlanner, ConfirmedEvidenceCountsUnorphanedLinksAndEditedPassages) {
    MeetingBuilder b;
    UUID cited = b.add().id;
    UUID passage = b.passage(cited);
    EvidenceLink link = EvidenceLink::make("k", passage, Timestamp(1));
    link.orphanedAt = Timestamp(2);
    b.meeting.evidenceLinks.push_back(link);
    EXPECT_TRUE(RetentionPlanner::audioBackingConfirmedEvidence(b.meeting).empty());

    // The link stays orphaned, so the revision alone is what brings the recording into the set.
    PassageRevision revision;
    revision.segmentID = passage;
    b.meeting.passageRevisions.push_back(revision);
    EXPECT_EQ(RetentionPlanner::audioBackingConfirmedEvidence(b.meeting), std::unordered_set<UUID>{cited});
    std::vector<Meeting> meetings{b.meeting};
    auto plan = RetentionPlanner::plan(meetings, AudioRetentionPolicy::deleteAfterProcessing(), Timestamp(0));
    ASSERT_EQ(plan.protectedItems.size(), 1u);
    EXPECT_EQ(plan.protectedItems[0].second, Protection::confirmedEvidence);

    // The first passage of a repeated id decides the recording.
    TranscriptSegment twin;
    // Appended after the original with the same id but another recording. If the later one won,
    // the result would be the random id instead of the cited one.
    twin.id = passage;
    twin.audioArtifactID = UUID::random();
    b.meeting.transcriptSegments.push_back(twin);
    EXPECT_EQ(RetentionPlanner::audioBackingConfirmedEvidence(b.meeting), std::unordered_set<UUID>{cited});
}

// A manual plan passes over the pin, and the flag decides whether content protections are passed
// over as well. A busy meeting is kept either way.
TEST(RetentionPlanner, AManualPlanKeepsOnlyBusyMeetingsOrContentUnlessOverridden) {
    MeetingBuilder pinned;
    // No byte count is known for this one, which matters for the sums below.
    pinned.add(false, std::nullopt);
    pinned.add(true, 250);
    pinned.meeting.audioRetentionOverride = AudioRetentionOverride::keepForever;
    MeetingBuilder busy;
    busy.add();
    busy.meeting.state = Meeting::State::recording;
    std::vector<Meeting> meetings{pinned.meeting, busy.meeting};

    auto cautious = RetentionPlanner::manualPlan(meetings, false);
    // The transcribed track is offered for deletion although its neighbour is untranscribed, so
    // otherTrackPending does not hold here as it does in the automatic plan.
    EXPECT_EQ(verdicts(cautious, pinned.meeting),
              (std::vector<std::optional<Protection>>{Protection::notTranscribed, std::nullopt}));
    EXPECT_EQ(cautious.deletionBytes(), 250);
    auto everything = RetentionPlanner::manualPlan(meetings, true);
    EXPECT_EQ(everything.deletions.size(), 2u);
    EXPECT_EQ(everything.deletions[0].relativePath, "audio-0.m4a");
    EXPECT_EQ(everything.deletions[1].meetingTitle, "Weekly");
    // Two deletions but still 250 bytes: the recording of unknown size adds nothing to the sum.
    EXPECT_EQ(everything.deletionBytes(), 250);
    ASSERT_EQ(everything.protectedItems.size(), 1u);
    EXPECT_EQ(everything.protectedItems[0].second, Protection::busy);
    EXPECT_FALSE(everything.isEmpty());
    // Empty means nothing to delete, even when the meeting has a recording that is being kept.
    EXPECT_TRUE(RetentionPlanner::manualPlan(std::vector<Meeting>{busy.meeting}, true).isEmpty());
}

TEST(RetentionPlanner, ProtectionsHaveTheirTextsAndOnlyContentOnesAreOverridable) {
    const std::vector<Protection> overridable{Protection::notTranscribed, Protection::noSpeechFound,
                                              Protection::confirmedEvidence, Protection::materialMoment,
                                              Protection::storyChapter};
    int count = 0;
    // Relies on the enumerators running from 0 without gaps and on storyChapter being the last.
    // The values 0 to 10 give the count of 11 checked below, so a new protection has to be
    // reflected here.
    for (int i = 0; i <= static_cast<int>(Protection::storyChapter); ++i, ++count) {
        auto protection = static_cast<Protection>(i);
        EXPECT_EQ(RetentionPlanner::protectionFromRawValue(RetentionPlanner::rawValue(protection)), protection);
        // Compares in both directions: a listed protection must be overridable and an unlisted one
        // must not be.
        EXPECT_EQ(RetentionPlanner::overridable(protection), std::ranges::count(overridable, protection) == 1);
        EXPECT_FALSE(RetentionPlanner::explanation(protection).empty());
    }
    EXPECT_EQ(count, 11);
    EXPECT_EQ(RetentionPlanner::explanation(Protection::keepForeverPin),
              "This meeting is set to keep its audio forever.");
    EXPECT_EQ(RetentionPlanner::explanation(Protection::otherTrackPending),
              "Another recording in this meeting is untranscribed or had no speech.");
    // An unrecognised spelling gives no value rather than some default protection.
    EXPECT_FALSE(RetentionPlanner::protectionFromRawValue("KeepForeverPin"));
}

}  // namespace
}  // namespace nolt

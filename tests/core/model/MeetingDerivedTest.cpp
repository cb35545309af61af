// The meeting's derived values: recordings, the template in force, duration and evidence upkeep.
#include "core/model/Meeting.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

// Counted in seconds: the duration test adds 90 to it and expects 1.5 minutes.
const Timestamp kCreated(800'000'000);

// The title is padded so that a test expecting "Mine" also shows that the outer spaces are
// trimmed. The outline is a parameter because one test needs a very long one.
NoteTemplate noteTemplateOn(MeetingTemplate base, std::string outline = "## Mine") {
    return NoteTemplate(UUID::random(), base, "  Mine  ", std::move(outline), "My guidance.");
}

TEST(MeetingDerivedTest, AvailableAudioLeavesOutRemovedRecordings) {
    Meeting meeting(kCreated);
    meeting.audio = {AudioArtifact{.relativePath = "a", .removedAt = Timestamp(1)}, AudioArtifact{.relativePath = "b"},
                     AudioArtifact{.relativePath = "c", .removedAt = Timestamp(2)}};
    // This has to be an ASSERT: the next line indexes the first element, which must not happen on
    // an empty result.
    ASSERT_EQ(meeting.availableAudio().size(), 1u);
    EXPECT_EQ(meeting.availableAudio()[0].relativePath, "b");
    for (AudioArtifact& artifact : meeting.audio) {
        artifact.removedAt = Timestamp(3);
    }
    EXPECT_TRUE(meeting.availableAudio().empty());
    // Removal is only a stamp on the artifact. The filter leaves the stored list alone, so all
    // three entries are still there.
    EXPECT_EQ(meeting.audio.size(), 3u);
}

TEST(MeetingDerivedTest, NoteTemplateIsActiveOnlyOnItsBaseAndNotAfterAPresetChange) {
    Meeting meeting(kCreated);
    meeting.useTemplate(noteTemplateOn(MeetingTemplate::oneOnOne));
    ASSERT_TRUE(meeting.activeNoteTemplate());
    EXPECT_EQ(meeting.chosenTemplateTitle(), "Mine");
    EXPECT_EQ(meeting.writingPlan(), NoteWritingPlan(*meeting.noteTemplate()));

    struct Case {
        const char* name;
        std::optional<double> presetStamp;
        std::optional<double> noteTemplateStamp;
        bool active;
    };
    // A preset change switches the note template off only when both stamps exist and the preset's
    // is strictly later: 11 against 10 does, 10 against 10 does not. A single stamp, on either
    // side, leaves the template active.
    const std::vector<Case> cases = {
        {"no stamps", std::nullopt, std::nullopt, true},   {"equal stamps", 10, 10, true},
        {"only the preset stamp", 10, std::nullopt, true}, {"only the note template stamp", std::nullopt, 10, true},
        {"preset changed a second later", 11, 10, false},  {"note template chosen later", 10, 11, true},
    };
    for (const Case& c : cases) {
        // Stamps go on a copy, so no case sees those of the one before and the checks after the
        // loop start from the unstamped meeting.
        Meeting stamped = meeting;
        if (c.presetStamp) {
            stamped.fieldModifiedAt["template"] = Timestamp(*c.presetStamp);
        }
        if (c.noteTemplateStamp) {
            stamped.fieldModifiedAt["noteTemplate"] = Timestamp(*c.noteTemplateStamp);
        }
        EXPECT_EQ(stamped.activeNoteTemplate() != nullptr, c.active) << c.name;
    }

    // The preset is now general while the note template was built on oneOnOne. The bases differ,
    // so title, outline and writing plan all come from the preset.
    meeting.setMeetingTemplate(MeetingTemplate::general);
    EXPECT_FALSE(meeting.activeNoteTemplate());
    EXPECT_EQ(meeting.chosenTemplateTitle(), "General");
    EXPECT_EQ(meeting.chosenTemplateOutline(), MeetingTemplate(MeetingTemplate::general).outline());
    EXPECT_EQ(meeting.writingPlan(), NoteWritingPlan(MeetingTemplate::general));
}

// "retro" is not a preset known here, yet the meeting and its note template both name it.
// Comparing the raw texts keeps the template active; mapping unknown names to a default first
// would lose that match.
TEST(MeetingDerivedTest, UnknownPresetTextsAreMatchedAsTexts) {
    const std::string noteTemplate =
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","baseTemplate":"retro","title":"R","outline":"## R"})";
    const Meeting meeting = *test::decoded<Meeting>(R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223",)"
                                                    R"("template":"retro","noteTemplate":)" +
                                                    noteTemplate + "}");
    ASSERT_TRUE(meeting.activeNoteTemplate());
    EXPECT_EQ(meeting.chosenTemplateTitle(), "R");

    Meeting switched = meeting;
    // Choosing a preset clears the note template and both leftovers of decoding, the unknown
    // preset text and the unreadable note template.
    switched.useTemplate(MeetingTemplate::projectSync);
    EXPECT_FALSE(switched.noteTemplate());
    EXPECT_FALSE(switched.unknownTemplate());
    EXPECT_FALSE(switched.unreadableNoteTemplate());

    Meeting chosen(kCreated);
    // Choosing a note template also takes over its base, here the unknown text "retro". Without
    // that the new meeting's preset would not match the base and the template would be inactive at
    // once.
    chosen.useTemplate(*meeting.noteTemplate());
    EXPECT_EQ(chosen.unknownTemplate(), "retro");
    EXPECT_TRUE(chosen.activeNoteTemplate());
}

TEST(MeetingDerivedTest, ChosenOutlineIsCutTo10000Characters) {
    Meeting meeting(kCreated);
    // Each 'o' is one byte, so size() counts characters here; it would not for accented text.
    meeting.useTemplate(noteTemplateOn(MeetingTemplate::general, std::string(12'000, 'o')));
    EXPECT_EQ(meeting.chosenTemplateOutline().size(), 10'000u);
}

TEST(MeetingDerivedTest, DurationInMinutes) {
    Meeting meeting(kCreated);
    // Before a start is set, time runs from creation to the moment passed in: 90 s / 60 = 1.5.
    EXPECT_DOUBLE_EQ(meeting.durationMinutes(kCreated + 90), 1.5);
    meeting.startedAt = kCreated + 60;
    EXPECT_DOUBLE_EQ(meeting.durationMinutes(kCreated + 180), 2);
    // The end now lies 30 s before the start, and the result is held at 0 instead of going
    // negative.
    meeting.endedAt = kCreated + 30;
    EXPECT_EQ(meeting.durationMinutes(kCreated + 180), 0);
    meeting.endedAt = kCreated + 660;
    // Once an end is set the passed time no longer matters: (660 - 60) / 60 = 10, however late it
    // is asked.
    EXPECT_DOUBLE_EQ(meeting.durationMinutes(kCreated + 99'999), 10);
}

// Each test starts with one passage and one healthy link to it, with claim key "ship", confirmed
// at 100. The claims function stands in for the notes parser, so a test decides which statements
// the notes contain.
class EvidenceOrphansTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The passage comes first because link() copies its id; the meeting's segment and the link
        // must carry the same one.
        passage = TranscriptSegment{.audioArtifactID = UUID::random(), .text = "We ship."};
        meeting.transcriptSegments = {passage};
        meeting.evidenceLinks = {link("ship", Timestamp(100))};
    }

    EvidenceLink link(std::string key, Timestamp confirmedAt) const {
        return EvidenceLink{.claimKey = std::move(key), .segmentID = passage.id, .confirmedAt = confirmedAt};
    }

    EvidenceClaimsFunction claims(std::vector<std::string> keys) {
        // The keys are captured by value, as the parameter is gone when the function runs. The
        // note text is ignored, and `this` is held only to count calls.
        return [this, keys](std::string_view) {
            ++parses;
            std::vector<EvidenceClaim> statements;
            for (const std::string& key : keys) {
                statements.push_back({key, EvidenceClaim::Kind::decision, key});
            }
            return statements;
        };
    }

    Meeting meeting{kCreated};
    TranscriptSegment passage;
    int parses = 0;
};

TEST_F(EvidenceOrphansTest, AStatementThatLeftTheNotesOrphansItsLinkOnce) {
    meeting.refreshEvidenceOrphans(claims({"other"}), Timestamp(200));
    EXPECT_EQ(meeting.evidenceLinks[0].orphanedAt, Timestamp(200));
    // A second refresh keeps the first orphaning time, 200, rather than moving it to 300.
    meeting.refreshEvidenceOrphans(claims({"other"}), Timestamp(300));
    EXPECT_EQ(meeting.evidenceLinks[0].orphanedAt, Timestamp(200));
}

TEST_F(EvidenceOrphansTest, AReturningStatementHealsOnlyWithAnUnrevisedPassage) {
    struct Case {
        const char* name;
        std::vector<PassageRevision> revisions;
        bool passageExists;
        bool healed;
    };
    // Healing needs the passage to exist and to have no revision at or after the confirmation at
    // 100. So 99 heals, 100 does not, and with 99 and 150 together the later one blocks it.
    // Revisions of other passages don't count.
    const std::vector<Case> cases = {
        {"unrevised", {}, true, true},
        {"revised before the confirmation",
         {PassageRevision{.segmentID = passage.id, .changedAt = Timestamp(99)}},
         true,
         true},
        {"revised at the confirmation",
         {PassageRevision{.segmentID = passage.id, .changedAt = Timestamp(100)}},
         true,
         false},
        {"revised later",
         {PassageRevision{.segmentID = passage.id, .changedAt = Timestamp(99)},
          PassageRevision{.segmentID = passage.id, .changedAt = Timestamp(150)}},
         true,
         false},
        {"another passage revised",
         {PassageRevision{.segmentID = UUID::random(), .changedAt = Timestamp(150)}},
         true,
         true},
        {"passage gone", {}, false, false},
    };
    for (const Case& c : cases) {
        Meeting copy = meeting;
        // The link starts out orphaned, otherwise there would be nothing to heal.
        copy.evidenceLinks[0].orphanedAt = Timestamp(50);
        copy.passageRevisions = c.revisions;
        if (!c.passageExists) {
            copy.transcriptSegments.clear();
        }
        copy.refreshEvidenceOrphans(claims({"ship"}), Timestamp(200));
        EXPECT_EQ(!copy.evidenceLinks[0].orphanedAt.has_value(), c.healed) << c.name;
    }
    // A healthy link whose passage is gone stays healthy.
    Meeting gone = meeting;
    gone.transcriptSegments.clear();
    // The statement is still in the notes, so nothing orphans the link; a missing passage only
    // stops an orphaned link from healing.
    gone.refreshEvidenceOrphans(claims({"ship"}), Timestamp(200));
    EXPECT_FALSE(gone.evidenceLinks[0].orphanedAt);
}

TEST_F(EvidenceOrphansTest, NothingIsParsedWithoutLinks) {
    meeting.evidenceLinks.clear();
    meeting.refreshEvidenceOrphans(claims({"ship"}), Timestamp(200));
    // With no links to check, the claims function is not called at all, which saves parsing the
    // notes.
    EXPECT_EQ(parses, 0);
}

}  // namespace
}  // namespace nolt

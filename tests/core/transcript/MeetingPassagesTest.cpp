/*
 * Checks how a corrected text replaces that of a passage. An accepted text is trimmed and stored,
 * the change is logged as a revision, evidence links to the passage are orphaned and the
 * transcript is rendered again. A refused text returns false and leaves all of that as it was.
 */
#include "core/transcript/MeetingPassages.h"

#include "TranscriptTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using MeetingPassages::acceptPassageText;
using test::passage;
using test::recording;

const Timestamp kAt(800'000'000);

// Two passages and three evidence links: two links on the first passage, one of them orphaned
// already, and one on the second. The microphone must be declared before the meeting, which is
// initialised from it.
struct Fixture {
    AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    Meeting meeting = test::meetingWith({mic});

    Fixture() {
        meeting.transcriptSegments = {passage(mic, 0, 1, "we use acme"), passage(mic, 2, 3, "second")};
        // id() reads the passages, so they have to be assigned before the links are built.
        EvidenceLink old{.claimKey = "k1", .segmentID = id(0), .confirmedAt = Timestamp(1), .orphanedAt = Timestamp(2)};
        EvidenceLink fresh{.claimKey = "k2", .segmentID = id(0), .confirmedAt = Timestamp(1)};
        EvidenceLink other{
            .claimKey = "k3", .segmentID = id(1), .confirmedAt = Timestamp(1), .orphanedAt = Timestamp(3)};
        meeting.evidenceLinks = {old, fresh, other};
    }
    UUID id(std::size_t i) const { return meeting.transcriptSegments[i].id; }
};

TEST(MeetingPassages, AcceptsATrimmedTextWithARevision) {
    Fixture f;
    // Only the outer white space goes; the two spaces inside the text stay. The engine name is
    // stored exactly as passed, spaces included.
    ASSERT_TRUE(acceptPassageText(f.meeting, " \n we use  ACME\t", f.id(0), " manual ", kAt));
    EXPECT_EQ(f.meeting.transcriptSegments[0].text, "we use  ACME");
    ASSERT_EQ(f.meeting.passageRevisions.size(), 1u);
    const PassageRevision& revision = f.meeting.passageRevisions[0];
    EXPECT_EQ(revision.segmentID, f.id(0));
    EXPECT_EQ(revision.previousText, "we use acme");
    EXPECT_EQ(revision.acceptedText, "we use  ACME");
    EXPECT_EQ(revision.engine, " manual ");
    EXPECT_EQ(revision.changedAt, kAt);
    // Every confirmation of the passage is orphaned now; others keep theirs.
    EXPECT_EQ(f.meeting.evidenceLinks[0].orphanedAt, kAt);
    // The link orphaned earlier had its time moved from 2 to kAt as well, so an accepted edit
    // overwrites older orphan times.
    EXPECT_EQ(f.meeting.evidenceLinks[1].orphanedAt, kAt);
    EXPECT_EQ(f.meeting.evidenceLinks[2].orphanedAt, Timestamp(3));
    EXPECT_EQ(f.meeting.generatedTranscript, "[00:00 Mic] we use  ACME\n[00:02 Mic] second");

    // Back to the old text: a second revision.
    ASSERT_TRUE(acceptPassageText(f.meeting, "we use acme", f.id(0), "manual", kAt + 1));
    // Going back is an ordinary edit compared with the current text only; it does not remove the
    // first revision.
    ASSERT_EQ(f.meeting.passageRevisions.size(), 2u);
    EXPECT_EQ(f.meeting.passageRevisions[1].previousText, "we use  ACME");
    EXPECT_EQ(f.meeting.passageRevisions[1].acceptedText, "we use acme");
}

TEST(MeetingPassages, RefusesEmptyUnchangedAndUnknownTexts) {
    Fixture f;
    const UUID unknown = UUID::random();
    struct Case {
        const char* text;
        UUID segment;
    };
    // The line separator U+2028 counts as white space, so the first text is empty once trimmed.
    // The second equals the current text once trimmed, and the third names no passage of the
    // meeting.
    for (const Case& c : {Case{" \u2028 ", f.id(0)}, Case{"  we use acme\n", f.id(0)}, Case{"new", unknown}}) {
        Fixture before;
        // A new fixture has its own identifiers, so the meeting has to be copied for the
        // comparison to hold.
        before.meeting = f.meeting;
        EXPECT_FALSE(acceptPassageText(f.meeting, c.text, c.segment, "manual", kAt)) << c.text;
        EXPECT_EQ(f.meeting.transcriptSegments, before.meeting.transcriptSegments);
        EXPECT_TRUE(f.meeting.passageRevisions.empty());
        EXPECT_EQ(f.meeting.evidenceLinks, before.meeting.evidenceLinks);
        // The fixture never renders a transcript, so an empty one shows that a refusal does not
        // render either.
        EXPECT_EQ(f.meeting.generatedTranscript, "");
    }
}

TEST(MeetingPassages, ChangesOnlyTheFirstPassageWithTheIdentifier) {
    Fixture f;
    // Gives both passages one identifier; the search stops at the first match. The empty engine
    // name below is no reason to refuse.
    f.meeting.transcriptSegments[1].id = f.id(0);
    ASSERT_TRUE(acceptPassageText(f.meeting, "changed", f.id(0), "", kAt));
    EXPECT_EQ(f.meeting.transcriptSegments[0].text, "changed");
    EXPECT_EQ(f.meeting.transcriptSegments[1].text, "second");
}

}  // namespace
}  // namespace nolt

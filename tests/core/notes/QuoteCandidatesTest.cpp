/*
 * Checks the text that render builds from a meeting's pinned passages: a heading, one numbered
 * line per passage and a closing link. The fixture holds a meeting with two recordings; tests pin
 * passages on it and hand it to render with a callback that can refuse a passage. Output is
 * compared whole, so a change to the heading or footer wording breaks several tests at once.
 */
#include "core/notes/QuoteCandidates.h"

#include "NotesTestMeetings.h"

#include <gtest/gtest.h>

#include <string>

namespace nolt {
namespace {

// Accepts every passage, so whatever is missing under it was dropped for its pin or its text.
const QuoteCandidates::AudioTest kSaved = [](const TranscriptSegment&) { return true; };

class QuoteCandidatesTest : public ::testing::Test {
protected:
    QuoteCandidatesTest() {
        // The line feed has to come out as a space in the heading, which each full comparison also
        // covers.
        meeting.title = "Launch\nsync";
        meeting.audio = {microphone, system};
    }

    // The returned reference points into transcriptSegments and can dangle once another passage is
    // added, so copy what you need first.
    const TranscriptSegment& pinned(const AudioArtifact& recording, double start, std::string text) {
        meeting.transcriptSegments.push_back(test::passage(recording, start, std::move(text)));
        meeting.pinnedSegmentIDs.push_back(meeting.transcriptSegments.back().id);
        return meeting.transcriptSegments.back();
    }

    std::string header() const {
        return "# Quote candidates \u2014 Launch sync\n\nThese are transcript excerpts, not verified quotations. Play "
               "each saved passage and correct its wording before sharing.\n\n";
    }
    std::string footer() const { return "\nOpen the meeting in Nolt: nolt://meeting/" + meeting.id.text() + "\n"; }

    Meeting meeting;
    AudioArtifact microphone = test::recording();
    AudioArtifact system = test::recording("system-1-001.m4a", AudioArtifact::Source::system);
};

TEST_F(QuoteCandidatesTest, ListsPinnedPassagesByMeetingTime) {
    pinned(system, 75.9, "  We agreed to move\nthe launch to May.  ");
    pinned(microphone, 3605, "An hour in.");
    // Sorts by its real start of -4, while the label stops at 00:00.
    pinned(microphone, -4, "Before the start.");
    // Listed before the 75.9 passage although both print 01:15: order uses the exact start, and
    // the label drops the fraction.
    pinned(microphone, 75.2, "Same second, stored later.");
    meeting.transcriptSegments.push_back(test::passage(microphone, 10, "Not pinned."));
    const std::optional<std::string> text = QuoteCandidates::render(meeting, kSaved);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, header() +
                         "1. **00:00 \u00B7 Microphone:** Before the start.\n"
                         "2. **01:15 \u00B7 Microphone:** Same second, stored later.\n"
                         "3. **01:15 \u00B7 System audio:** We agreed to move the launch to May.\n"
                         "4. **60:05 \u00B7 Microphone:** An hour in.\n" +
                         footer());
}

TEST_F(QuoteCandidatesTest, EqualTimesKeepStoredOrderAndOtherTracksAreCapitalised) {
    AudioArtifact imported = test::recording("import.m4a", AudioArtifact::Source::imported);
    AudioArtifact phone = test::recording("phone.m4a", AudioArtifact::Source("phone LINE"));
    meeting.audio.push_back(imported);
    meeting.audio.push_back(phone);
    // Pinned before the imported passage but on a recording listed after it, so the tie follows
    // stored passages, not meeting.audio.
    pinned(phone, 5, "Second.");
    pinned(imported, 5, "Third.");
    const std::optional<std::string> text = QuoteCandidates::render(meeting, kSaved);
    ASSERT_TRUE(text);
    EXPECT_EQ(
        *text,
        header() + "1. **00:05 \u00B7 Phone Line:** Second.\n2. **00:05 \u00B7 Imported audio:** Third.\n" + footer());
}

TEST_F(QuoteCandidatesTest, NoCandidateGivesNoText) {
    EXPECT_FALSE(QuoteCandidates::render(meeting, kSaved));
    const TranscriptSegment& deleted = pinned(microphone, 1, "Recording deleted.");
    const UUID deletedID = deleted.id;
    pinned(microphone, 2, " \n ");
    const QuoteCandidates::AudioTest onlyOthers = [&](const TranscriptSegment& passage) {
        return passage.id != deletedID;
    };
    EXPECT_FALSE(QuoteCandidates::render(meeting, onlyOthers));
    // This pin matches no passage, and replacing the list unpins the two above.
    meeting.pinnedSegmentIDs = {UUID::random()};
    EXPECT_FALSE(QuoteCandidates::render(meeting, kSaved));
}

// A passage cannot add a line of its own to the list.
TEST_F(QuoteCandidatesTest, PassageTextStaysOnItsLine) {
    // The line separator and the line feed each become a space, hence two spaces after "Fine.";
    // the final carriage return is trimmed.
    pinned(microphone, 1, "Fine.\u2028\n2. **00:09 \u00B7 Microphone:** Invented\r");
    const std::optional<std::string> text = QuoteCandidates::render(meeting, kSaved);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, header() + "1. **00:01 \u00B7 Microphone:** Fine.  2. **00:09 \u00B7 Microphone:** Invented\n" +
                         footer());
}

}  // namespace
}  // namespace nolt

// A transcript text's line heads read in the sides' names and back: only heads of a side's
// label (or name) change, whatever clock or untimed note they carry, and naming then labelling
// gives the stored text again.
#include "core/transcript/TranscriptLineHeads.h"

#include "TranscriptTestSupport.h"
#include "core/transcript/TranscriptTimeline.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nolt {
namespace {

using Side = TranscriptLineHeads::Side;

// The three strings are the source key, the label that stored heads carry and the name shown in
// its place, so `named` turns "Mic" into "You" and `labelled` turns it back.
const std::vector<Side> kSides{
    {"microphone", "Mic", "You"}, {"system", "System audio", "Dana"}, {"imported", "Imported", "Them"}};

// Clocks in the expected text come from the recording's start plus the passage's: call begins 60 s
// in, so its passage at 5 s reads 01:05, and memo at 7500 s reads 125:00 because minutes do not
// roll over into hours. The memo's own label is no side's label, so its head stays as stored.
TEST(TranscriptLineHeads, TheMergedTranscriptReadsInTheSidesNamesAndIsStoredAsBefore) {
    const AudioArtifact mic = test::recording(AudioArtifact::Source::microphone, 0, 0.0);
    const AudioArtifact call = test::recording(AudioArtifact::Source::system, 0, 60.0);
    AudioArtifact memo = test::recording(AudioArtifact::Source::imported, 0, 7500.0);
    memo.label = "Voice memo";
    const AudioArtifact untimed = test::recording(AudioArtifact::Source::system, 1, std::nullopt);
    Meeting meeting = test::meetingWith({mic, call, memo, untimed});
    // Index 3 is `untimed`, since meetingWith adds records in argument order. It has no passages,
    // so its whole text is rendered, at 10:00 for segment number 1.
    meeting.transcriptionRecords[3].text = "Whole text without times.";
    meeting.transcriptSegments = {test::passage(mic, 0.9, 2, "Good morning."), test::passage(call, 5, 6, "Hi all."),
                                  test::passage(memo, 0, 3, "Memo"),
                                  test::passage(mic, std::numeric_limits<double>::quiet_NaN(), 1, "Mic check.")};
    const std::string stored = TranscriptTimeline::render(meeting);

    const std::string shown = TranscriptLineHeads::named(stored, kSides);
    EXPECT_EQ(shown,
              "[00:00 You] Good morning.\n"
              "[01:05 Dana] Hi all.\n"
              "[10:00 Dana \u00B7 passage times unavailable] Whole text without times.\n"
              "[125:00 Voice memo] Memo\n"
              "[Time unavailable You] Mic check.");
    EXPECT_EQ(TranscriptLineHeads::labelled(shown, kSides), stored);
}

TEST(TranscriptLineHeads, OnlyWholeHeadsOfASideChange) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Each row runs in both directions, so a row with two equal texts must survive naming and
    // labelling alike. A head counts only at the start of a line, with two-digit minutes and
    // seconds and a whole label.
    const std::vector<Case> cases{
        {"[00:05 Recording paused 2 min]", "[00:05 Recording paused 2 min]"},
        {"[00:05 Mico] a", "[00:05 Mico] a"},
        {"[00:05 Mic · speaker uncertain] a", "[00:05 Mic · speaker uncertain] a"},
        {"[5:05 Mic] a", "[5:05 Mic] a"},
        {"[00:5 Mic] a", "[00:5 Mic] a"},
        {"Mic said [00:05 Mic] a", "Mic said [00:05 Mic] a"},
        {"[00:05 Mic]", "[00:05 You]"},
        {"[00:05 Imported] Mic and System audio\n\n[00:06 Mic] b\n",
         "[00:05 Them] Mic and System audio\n\n[00:06 You] b\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TranscriptLineHeads::named(c.stored, kSides), c.shown);
        EXPECT_EQ(TranscriptLineHeads::labelled(c.shown, kSides), c.stored);
    }
}

TEST(TranscriptLineHeads, ANameTwoSidesShareIsStoredUnderTheFirst) {
    const std::vector<Side> sides{{"microphone", "Mic", "Sam"}, {"system", "System audio", "Sam"}};
    EXPECT_EQ(TranscriptLineHeads::named("[00:01 Mic] a\n[00:02 System audio] b", sides),
              "[00:01 Sam] a\n[00:02 Sam] b");
    // Sharing a name loses information: the second line was stored as "System audio" but comes
    // back as "Mic", the first side with that name.
    EXPECT_EQ(TranscriptLineHeads::labelled("[00:01 Sam] a\n[00:02 Sam] b", sides), "[00:01 Mic] a\n[00:02 Mic] b");
    // A side renamed to another's label is named once, not twice.
    const std::vector<Side> swapped{{"microphone", "Mic", "You"}, {"system", "System audio", "Mic"}};
    EXPECT_EQ(TranscriptLineHeads::named("[00:01 Mic] a\n[00:02 System audio] b", swapped),
              "[00:01 You] a\n[00:02 Mic] b");
    // Replacing side by side would fail here: "You" would become "Mic" and then go on to "System
    // audio". Each head is looked up once.
    EXPECT_EQ(TranscriptLineHeads::labelled("[00:01 You] a\n[00:02 Mic] b", swapped),
              "[00:01 Mic] a\n[00:02 System audio] b");
}

}  // namespace
}  // namespace nolt

/*
 * Checks the label shown for an audio source, the hedging phrases found in a statement, and the
 * reading of meetings stored in an older form. The first two call text functions directly; the
 * last goes through the JSON parser and the meeting reader, which needs the notes to complete the
 * links.
 */
#include "core/notes/NoteEvidence.h"

#include "core/json/JSONDocument.h"
#include "core/model/Meeting.h"
#include "core/storage/MeetingReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Texts = std::vector<std::string>;

// Names are matched by exact case, so "Microphone" misses the "Mic" label. Other names get their
// words capitalised and the remaining letters lowered, with the spaces left alone.
TEST(NoteEvidenceTest, SourceLabelsNameTheTrack) {
    EXPECT_EQ(NoteEvidence::sourceLabel("microphone"), "Mic");
    EXPECT_EQ(NoteEvidence::sourceLabel("system"), "System audio");
    EXPECT_EQ(NoteEvidence::sourceLabel("imported"), "Imported");
    EXPECT_EQ(NoteEvidence::sourceLabel("Microphone"), "Microphone");
    EXPECT_EQ(NoteEvidence::sourceLabel("call audio"), "Call Audio");
    EXPECT_EQ(NoteEvidence::sourceLabel("  zOOM  track "), "  Zoom  Track ");
}

// Phrases can match inside words: "commonly iffy" holds "only if". A curly apostrophe counts as a
// straight one, and a repeated phrase is listed once.
TEST(NoteEvidenceTest, HedgesAreFoundOnceInOrderOfPosition) {
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"We’ll see what budget allows", {"we'll see"}},
        {"Maybe Friday, maybe Monday", {"maybe"}},
        {"We ship only if legal agrees, if not we wait", {"only if"}},
        {"commonly iffy", {"only if"}},
        {"hopeful tries aimed", {}},
        {"it's try2", {"try"}},
        {"TBD by Friday", {"tbd"}},
        {"Perhaps, I am not sure", {"perhaps", "not sure"}},
        {"we might launch in May, not sure yet", {"might", "not sure"}},
        {"", {}},
    };
    for (const auto& [text, found] : cases) {
        EXPECT_EQ(NoteEvidence::hedges(text), found) << text;
    }
}

// Version 1 documents stored evidence links without a copy of their statement; reading one
// takes the copy from the notes through the statement parser.
TEST(NoteEvidenceTest, VersionOneMeetingsTakeStatementCopiesFromTheNotes) {
    const auto document = JSONDocument::parse(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","enhancedNotes":"Decisions\n- Ship it.",)"
        R"("evidenceLinks":[{"claimKey":"decision|ship it.|0","segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2224","confirmedAt":1}]})");
    ASSERT_TRUE(document);
    const auto meeting = MeetingReading::fromJSON(document->root());
    ASSERT_TRUE(meeting) << meeting.error().message();
    ASSERT_EQ(meeting->evidenceLinks.size(), 1u);
    // The stored link holds the lower-case key; the copy takes its spelling from the notes.
    EXPECT_EQ(meeting->evidenceLinks[0].claimText, "Ship it.");
    EXPECT_EQ(meeting->evidenceLinks[0].claimKind, "decision");
}

}  // namespace
}  // namespace nolt

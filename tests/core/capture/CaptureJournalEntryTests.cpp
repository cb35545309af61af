// The form of one capture journal line: compact JSON with Unix-second dates, only the keys
// present, and strict reading of what recovery relies on.
#include <gtest/gtest.h>

#include <limits>

#include "CaptureTestSupport.h"
#include "core/capture/CaptureJournalEntry.h"

namespace nolt {
namespace {

using Kind = CaptureJournalEntry::Kind;

// Builds an entry with nothing but the four required members. The optional ones stay unset, so a
// test that changes one member of the copy sees the effect of that member alone.
CaptureJournalEntry minimal() {
    return CaptureJournalEntry{
        .kind = Kind::heartbeat, .session = "S", .t = 5, .wallClock = Timestamp::fromUnixSeconds(1000)};
}

TEST(CaptureJournalEntry, ARequiredOnlyEntryIsItsFourKeysAndALineFeed) {
    // The line feed sits in a second, ordinary literal because inside R"(...)" a \n would be a
    // backslash and a letter. Comparing the whole text also fixes the key order and the number
    // form: 5, not 5.0.
    EXPECT_EQ(minimal().line(), R"({"kind":"heartbeat","session":"S","t":5,"wallClock":1000})"
                                "\n");
    // Unset and empty are different states: an unset optional drops its key, while one that holds
    // an empty container is written as [] or {}.
    CaptureJournalEntry empties = minimal();
    empties.sources = std::vector<std::string>{};
    empties.buffers = CaptureJournalEntry::CountsBySource{};
    EXPECT_EQ(empties.line(), R"({"kind":"heartbeat","session":"S","t":5,"wallClock":1000,"sources":[],"buffers":{}})"
                              "\n");
}

// Compares the decoded entry with the original as a whole. The fractions used here, such as .25,
// .5 and .75, are exact in binary, so the doubles can be compared for equality without a
// tolerance.
TEST(CaptureJournalEntry, EveryFieldRoundTrips) {
    CaptureJournalEntry entry{
        .kind = Kind::segmentClose,
        .session = "9A3C1D7E-0000-4000-8000-000000000001",
        .t = 12.5,
        .wallClock = Timestamp::fromUnixSeconds(1'700'000'000.25),
        .meetingID = "BA7816BF-8F01-5FEA-8141-40DE5DAE2223",
        .deviceID = "device",
        .appVersion = "1.2",
        .sources = std::vector<std::string>{"microphone", "system"},
        .format = "AAC-LC 48 kHz (64 kbps mono, 96 kbps stereo), fragmented M4A",
        .fragmentSeconds = 5,
        .position = 3,
        .segment = test::segment(test::kMic, 0, 12.5, true),
        .path = "sub/dir\nname.m4a",
        .recordedAt = Timestamp::fromUnixSeconds(1'699'999'987.75),
        .hostUptimeSeconds = 4321.5,
        .saved = true,
        .salvagedSeconds = 0.5,
        .event = test::event(CaptureTimeline::Event::Kind::gap, 1, 2, test::kMic),
        .received = CaptureJournalEntry::SecondsBySource{{"microphone", 12.5}},
        .buffers = CaptureJournalEntry::CountsBySource{{"microphone", 1250}},
        .progress = std::vector<CaptureJournalEntry::SegmentProgress>{{0, 12.5, 12.25}},
    };
    // The path holds a real line feed. Left raw, it would cut the entry into two lines for a
    // reader that splits on line feeds, so the one raw line feed counted here must be the
    // terminator.
    const std::string line = entry.line().value();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << "a line feed inside a text is escaped";
    // In this raw literal \/ and \n are two characters each, which is how they stand in the file:
    // the encoder escapes the slash as well as the line feed.
    EXPECT_NE(line.find(R"("path":"sub\/dir\nname.m4a")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("wallClock":1700000000.25)"), std::string::npos) << line;
    EXPECT_EQ(CaptureJournalEntry::fromLine(line), entry);
}

// Zero is a real date and must not be taken for a missing value, and a fraction must not be
// rounded to whole seconds.
TEST(CaptureJournalEntry, DatesAreUnixSecondsWithTheirFractions) {
    std::optional<CaptureJournalEntry> epoch =
        CaptureJournalEntry::fromLine(R"({"kind":"sessionStop","session":"S","t":0,"wallClock":0})");
    ASSERT_TRUE(epoch.has_value());
    EXPECT_EQ(epoch->wallClock.unixSeconds(), 0);
    std::optional<CaptureJournalEntry> fraction =
        CaptureJournalEntry::fromLine(R"({"kind":"sessionStop","session":"S","t":0,"wallClock":1000.75})");
    EXPECT_EQ(fraction->wallClock, Timestamp::fromUnixSeconds(1000.75));
}

TEST(CaptureJournalEntry, LinesThatDoNotDecode) {
    // Each text breaks one rule: an unknown kind, a kind in the wrong case, a missing t, wallClock
    // or session, a number given as text, a progress item without its third value, an unknown
    // event kind, a cut line, and no text at all. A fault inside an optional part rejects the
    // whole entry; the part is not just dropped.
    for (
        const char* line : {
            R"({"kind":"sessionPause","session":"S","t":0,"wallClock":0})",
            R"({"kind":"SessionStop","session":"S","t":0,"wallClock":0})",
            R"({"kind":"heartbeat","session":"S","wallClock":0})",
            R"({"kind":"heartbeat","session":"S","t":0})",
            R"({"kind":"heartbeat","t":0,"wallClock":0})",
            R"({"kind":"heartbeat","session":"S","t":"0","wallClock":0})",
            R"({"kind":"heartbeat","session":"S","t":0,"wallClock":0,"progress":[{"position":0,"endSeconds":1}]})",
            R"({"kind":"event","session":"S","t":0,"wallClock":0,"event":{"kind":"nap","startSeconds":0,"endSeconds":0}})",
            R"({"kind":"heartbeat","session":"S","t":0,"wal)",
            "",
        }) {
        EXPECT_EQ(CaptureJournalEntry::fromLine(line), std::nullopt) << line;
    }
    // An unknown key is ignored, so lines that carry additional keys stay readable. This text also
    // has no line feed at its end, unlike the output of line(), and decodes all the same.
    std::optional<CaptureJournalEntry> extra =
        CaptureJournalEntry::fromLine(R"({"kind":"heartbeat","session":"S","t":5,"wallClock":1000,"newer":[1]})");
    EXPECT_EQ(extra, minimal());
}

// JSON has no form for infinity or NaN, so line() gives no text rather than a line that could not
// be read back. One such number is enough, whether it is a required member or a value inside a
// map.
TEST(CaptureJournalEntry, ANonFiniteNumberMakesTheEntryUnwritable) {
    CaptureJournalEntry entry = minimal();
    entry.t = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(entry.line().has_value());
    entry = minimal();
    entry.received = CaptureJournalEntry::SecondsBySource{{"microphone", std::numeric_limits<double>::quiet_NaN()}};
    EXPECT_FALSE(entry.line().has_value());
}

}  // namespace
}  // namespace nolt

// Reading journals back: every readable line, the last entry from the tail, the runs of a
// journal, and the replay of one run by positions, paths and heartbeats.
#include <gtest/gtest.h>

#include "CaptureTestSupport.h"
#include "core/capture/CaptureJournal.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using Kind = CaptureJournalEntry::Kind;
using Replay = CaptureJournal::Replay;
using test::kMic;

// The wall clock moves in step with t, so entries built here agree on when their session began:
// wallClock minus t is 1,000,000 for each, unless a test overrides the date.
CaptureJournalEntry at(Kind kind, double t, std::string session = "A") {
    return CaptureJournalEntry{
        .kind = kind, .session = std::move(session), .t = t, .wallClock = Timestamp::fromUnixSeconds(1'000'000 + t)};
}

// A segment as it stands when its file is opened: it ends where it starts and its saved flag is
// unset. The position is optional because replay has to place entries with and without one.
CaptureJournalEntry opening(std::optional<std::int64_t> position, const std::string& path, double start) {
    CaptureJournalEntry entry = at(Kind::segmentOpen, start);
    entry.position = position;
    entry.segment = test::segment(kMic, start, start, std::nullopt, path);
    return entry;
}

// Joins entries into the text of a journal file; each line already ends in its own line feed. The
// optional is dereferenced unchecked, so the entries passed in must be encodable.
std::string lines(const std::vector<CaptureJournalEntry>& entries) {
    std::string text;
    for (const CaptureJournalEntry& entry : entries) text += *entry.line();
    return text;
}

class CaptureJournalReading : public ::testing::Test {
protected:
    test::TemporaryDirectory folder;
    // Initialised from folder, so it has to stay declared after it. No test file exists until a
    // test writes one.
    std::filesystem::path path = folder / "capture-journal.jsonl";
    PosixFileSystem files;
};

// A journal that was never written is an ordinary state, reported as an empty list and an empty
// optional rather than as an error.
TEST_F(CaptureJournalReading, AMissingFileReadsAsNothing) {
    EXPECT_TRUE(CaptureJournal::read(files, path).empty());
    EXPECT_EQ(CaptureJournal::lastEntry(files, path), std::nullopt);
}

TEST_F(CaptureJournalReading, DamagedAndCutLinesAreSkipped) {
    const std::vector<CaptureJournalEntry> entries = {at(Kind::sessionStart, 0), at(Kind::heartbeat, 5),
                                                      at(Kind::heartbeat, 10)};
    // Thirty characters end inside the JSON, so both the closing brace and the line feed are lost,
    // as when writing stops in the middle of a line.
    const std::string cut = lines({at(Kind::heartbeat, 15)}).substr(0, 30);
    // After the first entry come one damaged line and two empty ones, then two good entries and
    // the cut tail. read() must pass over the bad pieces without giving up on what follows, and
    // lastEntry() must step back from the tail to the entry at 10.
    test::writeFile(path, *entries[0].line() + "{damaged\n\n\n" + *entries[1].line() + *entries[2].line() + cut);
    EXPECT_EQ(CaptureJournal::read(files, path), entries);
    EXPECT_EQ(CaptureJournal::lastEntry(files, path), entries[2]);
}

TEST_F(CaptureJournalReading, TheLastEntryComesFromTheLastSixteenKilobytes) {
    // A text of 17,000 characters makes this line longer than the 16,384 bytes lastEntry() looks
    // at, so the tail holds no start of a line. The answer is then nothing: it neither widens the
    // search nor falls back to the sessionStart entry, though read() finds both.
    CaptureJournalEntry longLine = at(Kind::event, 7);
    longLine.format = std::string(17000, 'x');
    test::writeFile(path, lines({at(Kind::sessionStart, 0), longLine}));
    EXPECT_EQ(CaptureJournal::read(files, path).size(), 2u);
    EXPECT_EQ(CaptureJournal::lastEntry(files, path), std::nullopt);

    // Many lines: only the tail is read, and its first piece is a cut line.
    std::vector<CaptureJournalEntry> many;
    // A heartbeat line takes at least 61 bytes, so the thousand of them come to over 61,000 bytes,
    // well beyond the tail that is read.
    for (int index = 0; index < 1000; ++index) many.push_back(at(Kind::heartbeat, index));
    many.push_back(at(Kind::sessionStop, 1000));
    test::writeFile(path, lines(many));
    EXPECT_EQ(CaptureJournal::lastEntry(files, path), many.back());
}

// The second "A" adds nothing and does not move the session behind "B". All times are equal, so
// the order can come only from the place in the list.
TEST_F(CaptureJournalReading, SessionsInOrderOfFirstAppearance) {
    EXPECT_EQ(CaptureJournal::sessions({at(Kind::heartbeat, 0, "A"), at(Kind::heartbeat, 0, "B"),
                                        at(Kind::heartbeat, 0, "A"), at(Kind::heartbeat, 0, "C")}),
              (std::vector<std::string>{"A", "B", "C"}));
}

// Replay takes only the entries of the session asked for and returns nothing when there are none.
// With two starts the later one decides everything: it has no meeting or device, so "M" and "D"
// are not carried over, and the start is its date less its t, 1,000,000 - 2.5 = 999,997.5.
TEST(CaptureJournalReplay, StartAndIdentityComeFromTheLatestSessionStart) {
    CaptureJournalEntry first = at(Kind::sessionStart, 0);
    first.meetingID = "M";
    first.deviceID = "D";
    CaptureJournalEntry second = at(Kind::sessionStart, 2.5);
    second.wallClock = Timestamp::fromUnixSeconds(1'000'000);
    EXPECT_EQ(CaptureJournal::replay({first}, "B"), std::nullopt);
    const Replay replay = *CaptureJournal::replay({first, at(Kind::heartbeat, 1, "B"), second}, "A");
    EXPECT_EQ(replay.session, "A");
    EXPECT_EQ(replay.meetingID, std::nullopt);
    EXPECT_EQ(replay.deviceID, std::nullopt);
    EXPECT_EQ(replay.startedAt, Timestamp::fromUnixSeconds(999'997.5));
    EXPECT_EQ(replay.lastEntrySeconds, 2.5);
}

// A position that exists replaces what is there, and one outside the list appends. Here "b" takes
// the place of "a" at 0, 5 is past the end so "c" lands at index 1, and -1 puts "d" after it. The
// opening of "a" is still counted among the four although its segment is gone. The gap has no
// position and is appended; its grown form names position 0 and replaces it.
TEST(CaptureJournalReplay, SegmentsAndEventsArePlacedByPosition) {
    CaptureJournalEntry gap = at(Kind::event, 3);
    gap.event = test::event(CaptureTimeline::Event::Kind::gap, 1, 2, kMic);
    CaptureJournalEntry grown = gap;
    grown.position = 0;
    grown.event->endSeconds = 2.5;
    const Replay replay = *CaptureJournal::replay(
        {opening(0, "a.m4a", 0), opening(0, "b.m4a", 1), opening(5, "c.m4a", 2), opening(-1, "d.m4a", 3), gap, grown},
        "A");
    std::vector<std::string> paths;
    for (const auto& segment : replay.timeline.segments) paths.push_back(segment.relativePath);
    EXPECT_EQ(paths, (std::vector<std::string>{"b.m4a", "c.m4a", "d.m4a"}));
    EXPECT_EQ(replay.openings.size(), 4u);
    ASSERT_EQ(replay.timeline.events.size(), 1u);
    EXPECT_EQ(replay.timeline.events[0].endSeconds, 2.5);
}

// A closing names the file as it was opened, while its segment may carry a new path. "a.aac" finds
// the first segment and turns it into "a.m4a"; "z.aac" finds none, so its segment is appended
// third. A closing with neither path nor segment changes nothing and is not counted. The closings
// are keyed by the opened path, not the final one.
TEST(CaptureJournalReplay, ClosingsFindTheirSegmentByPath) {
    const auto closing = [](std::optional<std::string> path, std::optional<std::string> segmentPath) {
        CaptureJournalEntry entry = at(Kind::segmentClose, 9);
        entry.path = std::move(path);
        if (segmentPath) entry.segment = test::segment(kMic, 0, 9, true, *segmentPath);
        return entry;
    };
    const Replay replay = *CaptureJournal::replay(
        {opening(std::nullopt, "a.aac", 0), opening(std::nullopt, "b.aac", 0), closing("a.aac", "a.m4a"),
         closing("z.aac", "z.m4a"), closing(std::nullopt, std::nullopt)},
        "A");
    ASSERT_EQ(replay.timeline.segments.size(), 3u);
    EXPECT_EQ(replay.timeline.segments[0].relativePath, "a.m4a");
    EXPECT_EQ(replay.timeline.segments[0].saved, true);
    EXPECT_EQ(replay.timeline.segments[2].relativePath, "z.m4a");
    EXPECT_EQ(replay.closings.size(), 2u);
    EXPECT_TRUE(replay.closings.contains("a.aac"));
}

TEST(CaptureJournalReplay, HeartbeatsMoveSegmentsAndCountBuffers) {
    CaptureJournalEntry beat = at(Kind::heartbeat, 5);
    // The three numbers are position, end and received seconds. Position 7 has no segment, so its
    // 99 must not reach the segment at 0.
    beat.progress = std::vector<CaptureJournalEntry::SegmentProgress>{{0, 5, 4.9}, {7, 99, 99}};
    beat.buffers = CaptureJournalEntry::CountsBySource{{"microphone", 500}};
    CaptureJournalEntry later = at(Kind::heartbeat, 4);  // an earlier t does not lower the last heartbeat
    // The later entry carries no buffers, and the counts of the earlier heartbeat must survive it.
    // With no sessionStop in the list, the run stays not stopped, its length stays 0 and the saved
    // flag stays unset.
    const Replay replay = *CaptureJournal::replay({opening(0, "a.m4a", 0), beat, later}, "A");
    EXPECT_EQ(replay.timeline.segments[0].endSeconds, 5);
    EXPECT_EQ(replay.timeline.segments[0].receivedSeconds, 4.9);
    EXPECT_EQ(replay.buffers, beat.buffers);
    EXPECT_EQ(replay.lastHeartbeatSeconds, 5);
    EXPECT_FALSE(replay.stopped);
    EXPECT_EQ(replay.timeline.sessionSeconds, 0);
    EXPECT_EQ(replay.timeline.segments[0].saved, std::nullopt);
}

// A stop settles what the entries left open. Its t becomes the session length, a saved flag still
// unset becomes false, and a flag already true is kept. Its buffer counts are taken over as those
// of a heartbeat are.
TEST(CaptureJournalReplay, TheStopSetsTheLengthAndUnsetSavedFlags) {
    CaptureJournalEntry saved = opening(1, "b.m4a", 1);
    saved.segment->saved = true;
    CaptureJournalEntry stop = at(Kind::sessionStop, 30);
    stop.buffers = CaptureJournalEntry::CountsBySource{{"system", 9}};
    const Replay replay = *CaptureJournal::replay({opening(0, "a.m4a", 0), saved, stop}, "A");
    EXPECT_TRUE(replay.stopped);
    EXPECT_EQ(replay.timeline.sessionSeconds, 30);
    EXPECT_EQ(replay.timeline.segments[0].saved, false);
    EXPECT_EQ(replay.timeline.segments[1].saved, true);
    EXPECT_EQ(replay.buffers, stop.buffers);
}

}  // namespace
}  // namespace nolt

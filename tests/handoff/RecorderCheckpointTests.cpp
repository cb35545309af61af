/*
 * Checks the recorder's record of one capture in progress, first as a timeline in memory and then
 * as a JSON file. The timeline tests drive pause, resume, checkpoint and finish with times both in
 * and out of order, and read back the derived durations. The file tests write a checkpoint,
 * compare its exact text, and read it again. They also place damaged files on disk to see which
 * kind of error a reader gets.
 */
#include "handoff/RecorderCheckpoint.h"

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Reason = RecorderCheckpoint::PauseReason;
const Timestamp t0(800'000'000.0);  // 10:00:00 of some day

TEST(RecorderCheckpointTimeline, WorkedExample) {
    RecorderCheckpoint checkpoint = RecorderCheckpoint::make(UUID::random(), t0);
    EXPECT_TRUE(checkpoint.pause(t0 + 600, Reason::user));
    EXPECT_TRUE(checkpoint.resume(t0 + 900));
    EXPECT_TRUE(checkpoint.pause(t0 + 1200, Reason::interruption));
    EXPECT_EQ(checkpoint.lastCheckpointAt, t0 + 1200);
    // Recording ran from 0 to 600 and from 900 to 1200, which gives 600 + 300 = 900 seconds. Wall
    // time runs on to 1800, while the marker position includes the finished pause but stands still
    // at 1200 once the second pause opens, however late it is asked for.
    EXPECT_EQ(checkpoint.recordedSeconds(t0 + 1800), 900);
    EXPECT_EQ(checkpoint.wallSeconds(t0 + 1800), 1800);
    EXPECT_EQ(checkpoint.markerSeconds(t0 + 1800), 1200);
    EXPECT_EQ(checkpoint.markerSeconds(t0 + 99'999), 1200);
}

TEST(RecorderCheckpointTimeline, TimeNeverMovesBackwards) {
    RecorderCheckpoint checkpoint = RecorderCheckpoint::make(UUID::random(), t0);
    checkpoint.checkpoint(t0 + 100);
    const RecorderCheckpoint before = checkpoint;
    // Resuming while nothing is paused is refused and must leave the whole record as it was.
    EXPECT_FALSE(checkpoint.resume(t0 + 200));
    EXPECT_EQ(checkpoint, before);
    // A time before the last checkpoint is raised to it: the pause asked for at 50 starts at 100,
    // and the resume at 10 below ends it at 100 too. The result is a pause of no length, which
    // still validates.
    EXPECT_TRUE(checkpoint.pause(t0 + 50, Reason::routeChange));
    EXPECT_EQ(checkpoint.pausedAt, t0 + 100);
    const RecorderCheckpoint paused = checkpoint;
    EXPECT_FALSE(checkpoint.pause(t0 + 300, Reason::user));
    EXPECT_EQ(checkpoint, paused);
    EXPECT_TRUE(checkpoint.resume(t0 + 10));
    EXPECT_EQ(checkpoint.pauses.back(), (CaptureSidecar::Pause{t0 + 100, t0 + 100}));
    EXPECT_TRUE(checkpoint.validate());
    // The same floor applies to questions: asked about 0 or 50, the answer is measured to the last
    // checkpoint at 100.
    EXPECT_EQ(checkpoint.recordedSeconds(t0), 100);
    EXPECT_EQ(checkpoint.recordedSeconds(t0 + 50), 100);
    checkpoint.pause(t0 + 120, Reason::audioFailure);
    // Finishing closes the open pause, here 120 to 150. A second finish moves the last checkpoint
    // on but adds no pause.
    checkpoint.finish(t0 + 150);
    EXPECT_EQ(checkpoint.pausedAt, std::nullopt);
    EXPECT_EQ(checkpoint.pauses.back(), (CaptureSidecar::Pause{t0 + 120, t0 + 150}));
    checkpoint.finish(t0 + 160);
    EXPECT_EQ(checkpoint.lastCheckpointAt, t0 + 160);
    EXPECT_EQ(checkpoint.pauses.size(), 2u);
}

class RecorderCheckpointFile : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    PosixFileSystem files;
    UUID id = *UUID::parse("6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D");
};

TEST_F(RecorderCheckpointFile, CompactSortedAndReadBack) {
    RecorderCheckpoint checkpoint = RecorderCheckpoint::make(id, Timestamp(10));
    checkpoint.pause(Timestamp(12.5), Reason::user);
    checkpoint.resume(Timestamp(20));
    ASSERT_TRUE(checkpoint.write(files, root / "checkpoints"));
    // Keys are sorted and there is no white space, and the pause fields are left out while nothing
    // is paused. The folder did not exist before the write.
    EXPECT_EQ(
        test::readFile(root / "checkpoints" / (id.text() + ".json")),
        R"({"captureID":"6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D","lastCheckpointAt":20,"pauses":[{"from":12.5,"to":20}],"schemaVersion":1,"startedAt":10})");
    EXPECT_EQ(*RecorderCheckpoint::read(files, id, root / "checkpoints"), checkpoint);
    checkpoint.pause(Timestamp(30), Reason::routeChange);
    ASSERT_TRUE(checkpoint.write(files, root / "checkpoints"));
    // In byte order the capital R sorts before the small d, so pauseReason comes ahead of
    // pausedAt.
    EXPECT_NE(test::readFile(RecorderCheckpoint::url(id, root / "checkpoints"))
                  .find(R"("pauseReason":"routeChange","pausedAt":30)"),
              std::string::npos);
    EXPECT_EQ(*RecorderCheckpoint::read(files, id, root / "checkpoints"), checkpoint);
}

TEST_F(RecorderCheckpointFile, InvalidRecordsAndFiles) {
    // The last checkpoint at 5 lies before the start at 10. The write has to check this before it
    // creates a file.
    RecorderCheckpoint broken = RecorderCheckpoint::make(id, Timestamp(10));
    broken.lastCheckpointAt = Timestamp(5);
    EXPECT_EQ(broken.write(files, root.path()).error(), HandoffError(RecorderCheckpointError::invalidState));
    EXPECT_FALSE(std::filesystem::exists(RecorderCheckpoint::url(id, root.path())));

    // The bodies below are judged against this start of 10 and last checkpoint of 50; a pause
    // ending at 60, for example, is too late.
    const std::string head =
        R"({"captureID":"6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D","startedAt":10,"lastCheckpointAt":50,)";
    struct FileCase {
        const char* what;
        std::string body;
        bool json;  // a reader's error rather than invalidState
    };
    const FileCase cases[] = {
        {"version 2", R"("pauses":[],"schemaVersion":2})", false},
        {"paused without a reason", R"("pauses":[],"pausedAt":20,"schemaVersion":1})", false},
        {"overlapping pauses", R"("pauses":[{"from":20,"to":30},{"from":25,"to":35}],"schemaVersion":1})", false},
        {"pause after the last checkpoint", R"("pauses":[{"from":20,"to":60}],"schemaVersion":1})", false},
        {"pause before the start", R"("pauses":[{"from":5,"to":20}],"schemaVersion":1})", false},
        {"unknown reason", R"("pauses":[],"pausedAt":20,"pauseReason":"sleep","schemaVersion":1})", true},
        {"no pauses key", R"("schemaVersion":1})", true},
    };
    for (const FileCase& c : cases) {
        test::writeFile(RecorderCheckpoint::url(id, root.path()), head + c.body);
        auto read = RecorderCheckpoint::read(files, id, root.path());
        ASSERT_FALSE(read) << c.what;
        // Text that cannot be decoded gives a JSONError, while text that decodes into an
        // impossible timeline gives invalidState.
        EXPECT_EQ(std::holds_alternative<JSONError>(read.error()), c.json) << c.what;
        if (!c.json) {
            EXPECT_EQ(read.error(), HandoffError(RecorderCheckpointError::invalidState)) << c.what;
        }
    }
    const UUID other = UUID::random();
    // The content is valid but names another capture than the file it lies in, so it must not be
    // returned for this id.
    test::writeFile(RecorderCheckpoint::url(other, root.path()), head + R"("pauses":[],"schemaVersion":1})");
    EXPECT_EQ(RecorderCheckpoint::read(files, other, root.path()).error(),
              HandoffError(RecorderCheckpointError::invalidState));
    // A file far larger than any checkpoint is refused before it is read.
    test::writeFile(RecorderCheckpoint::url(id, root.path()), std::string(2 * 1024 * 1024, ' '));
    auto huge = RecorderCheckpoint::read(files, id, root.path());
    ASSERT_TRUE(std::holds_alternative<FileError>(huge.error()));
    EXPECT_EQ(std::get<FileError>(huge.error()).reason, FileErrorReason::tooLarge);
    // Nothing was written for this random id: a missing checkpoint is a FileError, not an empty
    // record.
    EXPECT_TRUE(
        std::holds_alternative<FileError>(RecorderCheckpoint::read(files, UUID::random(), root.path()).error()));
}

}  // namespace
}  // namespace nolt

/*
 * Follows the marker file through a run: begin() reads what an earlier run left, reports it as an
 * unclean end or as held by a live process, and otherwise writes this run's marker; setRecording()
 * rewrites it and end() removes it. A marker still there at the next begin() is therefore the
 * trace of a crash. The fixture gives every test a fresh folder, a file system that can be told to
 * fail, and a liveness test that records which ids it was asked about. The last tests use the real
 * process id and ask the system.
 */
#include "core/diagnostics/SessionMarker.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

// Stands for this process in the fixture's markers, whatever id the test program really has.
constexpr std::int32_t kOwnID = 4242;
// A quarter is exact in binary, so the time comes out of the JSON as the same digits,
// 794000000.25, and texts can be compared whole.
const Timestamp kNow(794'000'000.25);
// begin() found no unclean end.
const SessionMarker::Begun kNoPrevious{std::in_place};

// Members are built in the order they are declared, so `folder` must stay before `logs` and `disk`
// before `files`, which are made from them.
class SessionMarkerTest : public testing::Test {
protected:
    // Liveness as the test says: the ids in `running` are alive.
    SessionMarker marker(std::set<std::int32_t> running = {}) {
        // `running` is copied into the callback because the parameter is gone when begin() asks.
        // `this` is captured for `asked`, so a marker must not outlive the fixture.
        return SessionMarker(files, logs, kOwnID, [this, running](std::int32_t id) {
            asked.insert(id);
            return running.contains(id);
        });
    }
    // Makes the folder itself, since a test may plant a marker before any begin() has created the
    // logs folder.
    void writeMarker(std::string_view json) {
        std::filesystem::create_directories(logs);
        writeFile(logs / "running.json", json);
    }
    bool markerExists() const { return std::filesystem::exists(logs / "running.json"); }

    TemporaryDirectory folder;
    std::filesystem::path logs = folder / "state" / "Nolt" / "logs";
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    std::set<std::int32_t> asked;
};

TEST_F(SessionMarkerTest, AFirstLaunchReportsNothingAndWritesItsOwnMarker) {
    SessionMarker running = marker();
    // The logs folder does not exist yet at this point; begin() has to create it along with the
    // file.
    EXPECT_EQ(running.url(), logs / "running.json");
    EXPECT_EQ(running.begin("1.4.2", "311", kNow), kNoPrevious);
    EXPECT_EQ(readFile(logs / "running.json"),
              R"({"startedAt":794000000.25,"version":"1.4.2","build":"311","wasRecording":false,"processID":4242})");
}

TEST_F(SessionMarkerTest, BeginReportsAnUncleanEndUnlessItsProcessStillRuns) {
    struct Case {
        const char* marker;
        std::set<std::int32_t> running;
        bool reported;
    };
    const Case cases[] = {
        // The process that wrote it is gone.
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":77})", {}, true},
        // Some other process runs, but not the one that wrote it.
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":77})", {78}, true},
        // Without an id, or with this process's own, it is reported.
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true})", {77}, true},
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":4242})", {4242}, true},
        // Ids of 0 and below name no process, whatever a liveness test says.
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":0})", {0}, true},
        {R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":-1})", {-1}, true},
        // Unknown keys are ignored.
        {R"({"crashed":"yes","startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":77})",
         {},
         true},
    };
    for (const Case& c : cases) {
        writeMarker(c.marker);
        // The set belongs to the fixture and would otherwise still hold ids asked about in earlier
        // cases.
        asked.clear();
        const auto begun = marker(c.running).begin("1.4.2", "311", kNow);
        // The result has two layers: the outer one fails when a running process holds the marker,
        // the inner one is empty when there is no unclean end to report.
        ASSERT_TRUE(begun) << c.marker;
        const std::optional<SessionMarker::Session>& previous = *begun;
        EXPECT_EQ(previous.has_value(), c.reported) << c.marker;
        if (previous) {
            EXPECT_EQ(previous->startedAt, Timestamp(1.5));
            EXPECT_EQ(previous->version, "1.4.1");
            EXPECT_EQ(previous->build, "300");
            EXPECT_TRUE(previous->wasRecording);
        }
        // These ids must be settled without asking. The cases for 0, -1 and 4242 name them as
        // running, so a question would get a yes and the session would go unreported.
        EXPECT_FALSE(asked.contains(0) || asked.contains(-1) || asked.contains(kOwnID)) << c.marker;
        // The marker is this run's in every case.
        EXPECT_EQ(
            readFile(logs / "running.json"),
            R"({"startedAt":794000000.25,"version":"1.4.2","build":"311","wasRecording":false,"processID":4242})");
    }
}

TEST_F(SessionMarkerTest, AMarkerOfAnotherRunningProcessIsLeftInPlace) {
    const std::string live = R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":77})";
    writeMarker(live);
    SessionMarker second = marker({77});
    EXPECT_EQ(second.begin("1.4.2", "311", kNow),
              std::unexpected(SessionMarker::HeldByRunningProcess{.processID = 77}));
    // Untouched, so the other instance's own crash during its recording is still found later.
    EXPECT_EQ(readFile(logs / "running.json"), live);

    // Once that process is gone, its marker is the trace of an unclean end.
    const auto begun = marker().begin("1.4.2", "311", kNow);
    // Both layers are checked: no live holder, and a session to report.
    ASSERT_TRUE(begun && *begun);
    EXPECT_EQ((*begun)->processID, 77);
    EXPECT_TRUE((*begun)->wasRecording);
}

TEST_F(SessionMarkerTest, AnUnreadableMarkerCountsAsNoneAndIsReplaced) {
    // Each text fails for its own reason: no JSON, no build, a start time that is a string, a
    // number for a flag, an id above the 32-bit limit of 2147483647, and an array in place of an
    // object. One bad field discards the whole marker.
    const char* unreadable[] = {
        "not json",
        R"({"startedAt":1.5,"version":"1.4.1","wasRecording":true,"processID":77})",
        R"({"startedAt":"yesterday","version":"1.4.1","build":"300","wasRecording":true})",
        R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":1})",
        R"({"startedAt":1.5,"version":"1.4.1","build":"300","wasRecording":true,"processID":3000000000})",
        R"([1,2])",
    };
    for (const char* text : unreadable) {
        writeMarker(text);
        marker().setRecording(true);
        EXPECT_EQ(readFile(logs / "running.json"), text) << "setRecording leaves it alone";
        EXPECT_EQ(marker().begin("1.4.2", "311", kNow), kNoPrevious) << text;
        // begin() has just replaced the text with a good marker, so it is planted again for end(),
        // which removes a marker it can't read.
        writeMarker(text);
        marker().end();
        EXPECT_FALSE(markerExists()) << text;
    }
}

TEST_F(SessionMarkerTest, SetRecordingWritesOnlyChanges) {
    SessionMarker running = marker();
    ASSERT_EQ(running.begin("1.4.2", "311", kNow), kNoPrevious);
    // Each write of the marker ends in one rename into place, so counting renames counts writes.
    // The count starts after begin(), which has made one of its own.
    const int writes = files.calls(FileOperation::rename);
    running.setRecording(true);
    running.setRecording(true);
    EXPECT_EQ(files.calls(FileOperation::rename), writes + 1);
    EXPECT_EQ(readFile(logs / "running.json"),
              R"({"startedAt":794000000.25,"version":"1.4.2","build":"311","wasRecording":true,"processID":4242})");
    // The first call changes true to false and the second changes nothing, which makes two renames
    // since the count began.
    running.setRecording(false);
    running.setRecording(false);
    EXPECT_EQ(files.calls(FileOperation::rename), writes + 2);

    // The id in the file is not compared.
    writeMarker(R"({"startedAt":1,"version":"1","build":"1","wasRecording":false,"processID":77,"extra":1})");
    // The marker is read from the file again: its start time, version, build and id 77 are kept
    // and only the flag changes. The unknown key `extra` is lost in the rewrite.
    running.setRecording(true);
    EXPECT_EQ(readFile(logs / "running.json"),
              R"({"startedAt":1,"version":"1","build":"1","wasRecording":true,"processID":77})");

    std::filesystem::remove(logs / "running.json");
    // Without a file there is nothing to update, and setRecording() does not create one.
    running.setRecording(false);
    EXPECT_FALSE(markerExists());
}

TEST_F(SessionMarkerTest, EndRemovesOnlyAMarkerThatIsNotAnotherProcesss) {
    struct Case {
        const char* marker;
        bool removed;
    };
    // The id alone decides. This process's own id or none at all lets end() remove the marker; 77
    // keeps it, although the liveness test here calls no process running.
    const Case cases[] = {
        {R"({"startedAt":1,"version":"1","build":"1","wasRecording":false,"processID":4242})", true},
        {R"({"startedAt":1,"version":"1","build":"1","wasRecording":false})", true},
        {R"({"startedAt":1,"version":"1","build":"1","wasRecording":false,"processID":77})", false},
    };
    for (const Case& c : cases) {
        writeMarker(c.marker);
        marker().end();
        EXPECT_EQ(!markerExists(), c.removed) << c.marker;
    }
    std::filesystem::remove_all(logs);
    marker().end();  // nothing there: nothing happens
    EXPECT_FALSE(markerExists());
}

TEST_F(SessionMarkerTest, ACleanRunLeavesNothingAndACrashIsSeenByTheNextLaunch) {
    SessionMarker first = marker();
    EXPECT_EQ(first.begin("1.4.2", "311", kNow), kNoPrevious);
    first.end();
    EXPECT_FALSE(markerExists());

    // The same object can begin again after end(), and finds nothing left from its first run.
    EXPECT_EQ(first.begin("1.4.2", "311", kNow), kNoPrevious);
    first.setRecording(true);
    // The process dies here; the next one, with another id, starts.
    SessionMarker second(files, logs, 5151, [](std::int32_t) { return false; });
    // The second process asks about id 4242, is told that it is gone, and so reports the first
    // one's session with the recording flag set just before.
    const auto begun = second.begin("1.4.3", "312", kNow + 60);
    ASSERT_TRUE(begun && *begun);
    const std::optional<SessionMarker::Session>& previous = *begun;
    EXPECT_EQ(*previous,
              (SessionMarker::Session{
                  .startedAt = kNow, .version = "1.4.2", .build = "311", .wasRecording = true, .processID = kOwnID}));
    // Two records without an id are equal; one with an id differs.
    EXPECT_EQ((SessionMarker::Session{.version = "1"}), (SessionMarker::Session{.version = "1"}));
    // No id and an id of 0 are different values, even though neither names a process.
    EXPECT_NE((SessionMarker::Session{.version = "1"}), (SessionMarker::Session{.version = "1", .processID = 0}));
}

TEST_F(SessionMarkerTest, AMarkerThatCannotBeWrittenIsMissedNextTime) {
    // Every rename from the first on fails until the faults are cleared. begin() does not pass the
    // failure on: its result is the same as after a successful write.
    files.failFrom(FileOperation::rename, 1, EACCES);
    EXPECT_EQ(marker().begin("1.4.2", "311", kNow), kNoPrevious);
    EXPECT_FALSE(markerExists());
    files.clearFaults();
    // The failed run left no marker, so this launch has no way to know of it and reports nothing.
    EXPECT_EQ(marker().begin("1.4.2", "311", kNow), kNoPrevious);
    EXPECT_TRUE(markerExists());

    // A start time that JSON cannot hold writes nothing.
    std::filesystem::remove(logs / "running.json");
    EXPECT_EQ(marker().begin("1.4.2", "311", Timestamp(std::numeric_limits<double>::infinity())), kNoPrevious);
    EXPECT_FALSE(markerExists());
}

TEST_F(SessionMarkerTest, ByDefaultTheMarkerIsThisProcesssAndAsksTheSystem) {
    SessionMarker running(files, logs);
    writeMarker(R"({"startedAt":1,"version":"1","build":"1","wasRecording":true,"processID":1})");
    // Process 1 runs: its marker is another instance's.
    EXPECT_EQ(running.begin("1.4.2", "311", kNow),
              std::unexpected(SessionMarker::HeldByRunningProcess{.processID = 1}));
    // Process 1 still owns the marker, so a run that was refused by begin() does not take it away
    // on its way out.
    running.end();
    EXPECT_TRUE(markerExists());

    std::filesystem::remove(logs / "running.json");
    EXPECT_EQ(running.begin("1.4.2", "311", kNow), kNoPrevious);
    EXPECT_EQ(readFile(logs / "running.json"),
              R"({"startedAt":794000000.25,"version":"1.4.2","build":"311","wasRecording":false,"processID":)" +
                  std::to_string(::getpid()) + "}");
    // The marker now carries this process's real id, so end() removes it.
    running.end();
    EXPECT_FALSE(markerExists());
}

TEST(SessionMarkerLiveness, AskTheSystemAndNeverCountIdsOfZeroOrBelow) {
    EXPECT_TRUE(SessionMarker::processIsRunning(SessionMarker::currentProcessID()));
    // Process 1 always exists; signalling it is allowed for root and refused (EPERM) for
    // others, which counts as running just the same.
    EXPECT_TRUE(SessionMarker::processIsRunning(1));
    // To kill() an id of 0 means the caller's own process group and a negative one means other
    // groups or every process, so passing these on could give a yes for no single process.
    EXPECT_FALSE(SessionMarker::processIsRunning(0));
    EXPECT_FALSE(SessionMarker::processIsRunning(-1));
    EXPECT_FALSE(SessionMarker::processIsRunning(std::numeric_limits<std::int32_t>::min()));

    const pid_t child = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the buffers it
    // inherited from the test program.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    int status = 0;
    // The child must be reaped before the question: until then it remains as a zombie whose id
    // still exists, and the system would still find it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(SessionMarker::processIsRunning(child));
}

}  // namespace
}  // namespace nolt

/*
 * Drives a DiagnosticLog through a real temporary folder and compares the resulting files and
 * mirrored messages exactly. The fixture puts a fault-injecting layer between the log and the disk
 * and replaces the clock and the mirror, so times are fixed and failures come at a chosen
 * operation. Lines pass through a queue: a test logs, calls flush(), and only then looks at files
 * or messages. The tests cover line format and scrubbing, changes of folder, rotation, reading
 * back, threads, and recovery from failed or partial writes.
 */
#include "core/diagnostics/DiagnosticLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CapturingMirror.h"
#include "EventNamesOfLength.h"
#include "core/base/ManualClock.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using test::CapturingMirror;
using test::logLineOfSize;
using test::readFile;
using test::TemporaryDirectory;
using test::writeFile;

// 2026-03-05T14:07:09.042Z
constexpr std::int64_t kStartMilliseconds = 1'772'719'629'042;
// The start of a line as long as a test leaves the clock alone; only the first test advances it.
constexpr std::string_view kTime = "{\"t\":\"2026-03-05T14:07:09.042Z\",";

// Stored texts that hold paths.
enum class Place { music, stick };
std::string_view storedText(Place place) { return place == Place::music ? "/home/alice/Music" : "/media/alice/STICK"; }

// Logs made by makeLog() in one test share the folder and the mirror, so messages and files of an
// earlier log are still there when a second one is made.
class DiagnosticLogTest : public testing::Test {
protected:
    std::unique_ptr<DiagnosticLog> makeLog(DiagnosticLog::Settings settings) {
        return std::make_unique<DiagnosticLog>(std::move(settings), files, clock, mirror);
    }
    std::unique_ptr<DiagnosticLog> makeLog() { return makeLog(settingsInFolder()); }

    DiagnosticLog::Settings settingsInFolder() {
        DiagnosticLog::Settings settings;
        settings.directory = logs;
        // Given explicitly, so that scrubbing does not depend on the HOME of the machine running
        // the tests.
        settings.homeDirectory = "/home/alice";
        return settings;
    }

    std::string logFile(std::string_view name) { return readFile(logs / name); }

    TemporaryDirectory folder;
    // Not created here. Tests that put files in place before logging have to create it themselves;
    // the others leave that to the log.
    std::filesystem::path logs = folder / "state" / "Nolt" / "logs";
    PosixFileSystem disk;
    // Wraps disk and is therefore declared after it. Faults are armed on this object, while the
    // tests read files back past it.
    FaultInjectingFileSystem files{disk};
    ManualClock clock{Timestamp::fromUnixMilliseconds(kStartMilliseconds)};
    CapturingMirror mirror;
};

TEST_F(DiagnosticLogTest, WritesOneObjectPerLineWithMembersInTheirFixedOrder) {
    auto log = makeLog();
    log->log(DiagnosticCategory::app, "app.launch");
    // The members come out as time, category, event, level, then the fields sorted by name: build,
    // version, wasRecording, although they are passed in the reverse order.
    log->log(DiagnosticCategory::app, "session.unclean", DiagnosticLevel::warning,
             {{DiagnosticField::wasRecording, DiagnosticValue::boolean(true)},
              {DiagnosticField::version, DiagnosticValue::version("1.4.2")},
              {DiagnosticField::build, DiagnosticValue::version("311")}});
    // From 09.042 to 10.542 seconds, which shows that the time is taken for each line and not once
    // for the log.
    clock.advance(1.5);
    // The space and the hyphen are dropped from the event, giving "capturestopnow", and 2.25
    // seconds is written as 2.3.
    log->log(DiagnosticCategory::capture, "capture stop-now", DiagnosticLevel::error,
             {{DiagnosticField::version, DiagnosticValue::token("b")},
              {DiagnosticField::arch, DiagnosticValue::token("a")},
              {DiagnosticField::build, DiagnosticValue::seconds(2.25)}});
    log->log(DiagnosticCategory::storage, "library.opened", {{DiagnosticField::meetings, DiagnosticValue::integer(3)}});
    log->flush();

    const std::vector<std::string> lines = {
        std::string(kTime) + R"("cat":"app","event":"app.launch"})",
        std::string(kTime) +
            R"("cat":"app","event":"session.unclean","level":"warning","build":"311","version":"1.4.2","wasRecording":true})",
        R"({"t":"2026-03-05T14:07:10.542Z","cat":"capture","event":"capturestopnow","level":"error","arch":"a","build":2.3,"version":"b"})",
        R"({"t":"2026-03-05T14:07:10.542Z","cat":"storage","event":"library.opened","meetings":3})",
    };
    EXPECT_EQ(logFile("nolt.log"), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n");
    // The mirror gets the same text without the newline. An info line shows no level in its text,
    // but the mirror is still told info.
    EXPECT_EQ(mirror.messages(), (std::vector<CapturingMirror::Message>{
                                     {DiagnosticCategory::app, DiagnosticLevel::info, lines[0]},
                                     {DiagnosticCategory::app, DiagnosticLevel::warning, lines[1]},
                                     {DiagnosticCategory::capture, DiagnosticLevel::error, lines[2]},
                                     {DiagnosticCategory::storage, DiagnosticLevel::info, lines[3]},
                                 }));
}

TEST_F(DiagnosticLogTest, ScrubsTheLinesValuesForTheFileAndTheMirror) {
    auto log = makeLog();
    log->log(DiagnosticCategory::storage, "folder.chosen",
             {{DiagnosticField::kind, DiagnosticValue::name(Place::music)},
              {DiagnosticField::state, DiagnosticValue::name(Place::stick)}});
    log->flush();
    const std::string scrubbed =
        std::string(kTime) + R"("cat":"storage","event":"folder.chosen","kind":"~/Music","state":"/Volumes/<volume>"})";
    EXPECT_EQ(logFile("nolt.log"), scrubbed + "\n");
    // The mirror must receive the scrubbed text, not just the file, because it passes lines on
    // outside the log's own folder.
    EXPECT_EQ(mirror.messages().back().line, scrubbed);

    DiagnosticLog::Settings settings = settingsInFolder();
    // A home folder text that the line's own spelling holds, around the category's value: the
    // line stays JSON, its category intact.
    settings.homeDirectory = "\"storage";
    auto scrubbing = makeLog(std::move(settings));
    scrubbing->log(DiagnosticCategory::storage, "e");
    scrubbing->flush();
    const std::string expected = std::string(kTime) + R"("cat":"storage","event":"e"})";
    EXPECT_EQ(mirror.messages().back().line, expected);
    // The first log already wrote to this file, so only the last line is compared. It has no
    // fields and thus a single opening brace, which rfind locates.
    EXPECT_EQ(logFile("nolt.log").substr(logFile("nolt.log").rfind('{')), expected + "\n");
}

TEST_F(DiagnosticLogTest, ANoteReachesOnlyTheMirrorScrubbedAndInOrderWithTheLines) {
    auto log = makeLog();
    log->log(DiagnosticCategory::capture, "one");
    // Queued between two lines and expected between them in the mirror, so notes and lines share
    // one order. A note is plain text, without time or JSON, and its home path is shortened.
    log->note(DiagnosticCategory::capture, DiagnosticLevel::warning, "Cannot open /home/alice/Music/a.wav");
    log->log(DiagnosticCategory::capture, "two");
    log->flush();
    const std::string one = std::string(kTime) + R"("cat":"capture","event":"one"})";
    const std::string two = std::string(kTime) + R"("cat":"capture","event":"two"})";
    EXPECT_EQ(logFile("nolt.log"), one + "\n" + two + "\n");
    EXPECT_EQ(mirror.messages(),
              (std::vector<CapturingMirror::Message>{
                  {DiagnosticCategory::capture, DiagnosticLevel::info, one},
                  {DiagnosticCategory::capture, DiagnosticLevel::warning, "Cannot open ~/Music/a.wav"},
                  {DiagnosticCategory::capture, DiagnosticLevel::info, two},
              }));

    DiagnosticLog::Settings settings = settingsInFolder();
    settings.mirrorToUnifiedLog = false;
    auto quiet = makeLog(std::move(settings));
    quiet->note(DiagnosticCategory::capture, DiagnosticLevel::warning, "unheard");
    quiet->flush();
    // Still the three messages from before: with the mirror off, a note has nowhere to go, as it
    // is not written to the file either.
    EXPECT_EQ(mirror.messages().size(), 3u);
}

TEST_F(DiagnosticLogTest, NoFileBeforeConfigureAndTheFolderIsMadeByTheNextLine) {
    DiagnosticLog::Settings settings = settingsInFolder();
    // Without a directory the log still works for the mirror, and queries answer nullopt and an
    // empty list.
    settings.directory.reset();
    auto log = makeLog(std::move(settings));
    log->log(DiagnosticCategory::app, "before");
    log->flush();
    EXPECT_EQ(mirror.messages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(logs));
    EXPECT_EQ(log->directory(), std::nullopt);
    EXPECT_TRUE(log->logFiles().empty());

    log->configure(logs);
    EXPECT_EQ(log->directory(), logs);
    log->log(DiagnosticCategory::app, "after");
    log->flush();
    // "before" is missing: lines logged without a folder are not held back for a later one.
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"after"})" + "\n");

    // A folder removed while no file is open comes back with the next line.
    log->configure(logs);
    // The folder and the line "after" in it are deleted, so the file read below can only come from
    // a folder made anew.
    std::filesystem::remove_all(logs);
    log->log(DiagnosticCategory::app, "again");
    log->flush();
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"again"})" + "\n");

    // No folder again: lines reach only the mirror.
    log->configure(std::nullopt);
    log->log(DiagnosticCategory::app, "unconfigured");
    log->flush();
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"again"})" + "\n");
    // One message each for before, after, again and unconfigured: the mirror gets a line whatever
    // happens to the folder.
    EXPECT_EQ(mirror.messages().size(), 4u);
}

TEST_F(DiagnosticLogTest, AFolderThatCannotTakeTheFileIsToldOnceThatDiagnosticsAreOff) {
    // A file where a folder of the path should be, and a folder the file cannot be opened in.
    const std::filesystem::path blocked = folder / "blocked" / "Nolt" / "logs";
    writeFile(folder / "blocked", "a file, not a folder");
    const std::filesystem::path refusing = folder / "refusing";
    ASSERT_TRUE(std::filesystem::create_directories(refusing));
    // The folder exists and the fault hits only the log file in it, so this case passes the making
    // of folders that stops the blocked one.
    files.failOn(refusing / DiagnosticLog::fileName, EACCES);
    for (const std::filesystem::path& unwritable : {blocked, refusing}) {
        SCOPED_TRACE(unwritable);
        // Declared ahead of the log made in this pass, whose callback refers to it. It is read
        // only after flush(), when the queued lines have been handled.
        std::vector<std::string> told;
        DiagnosticLog::Settings settings = settingsInFolder();
        settings.directory = unwritable;
        settings.unwritable = [&](const std::string& sentence) { told.push_back(sentence); };
        auto log = makeLog(std::move(settings));
        log->log(DiagnosticCategory::app, "one");
        log->log(DiagnosticCategory::app, "two");
        log->flush();
        // Two lines failed but one sentence was told, so a folder that stays unwritable does not
        // repeat it with each line.
        ASSERT_EQ(told.size(), 1u);
        // Just the fixed beginning is compared, because the two folders fail in different ways.
        EXPECT_TRUE(told.front().starts_with("Nolt's diagnostics are off: its log cannot be written in " +
                                             unwritable.string() + ". "))
            << told.front();
        // The lines still reach the system log.
        EXPECT_EQ(mirror.messages().back().line, std::string(kTime) + R"("cat":"app","event":"two"})");

        // A folder that takes it: written there, nothing more told; the unwritable one again: told again.
        log->configure(logs);
        log->log(DiagnosticCategory::app, "three");
        log->flush();
        EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"three"})" + "\n");
        EXPECT_EQ(told.size(), 1u);
        // Configuring the folder again starts the telling over: the count goes from 1 to 2, even
        // though this same folder had been reported before.
        log->configure(unwritable);
        log->log(DiagnosticCategory::app, "four");
        log->flush();
        EXPECT_EQ(told.size(), 2u);
        // The second pass uses the same log folder; a file left here would put two lines where one
        // is expected.
        std::filesystem::remove_all(logs);
    }
}

TEST_F(DiagnosticLogTest, AMirrorThatFlushesFromTheQueueKeepsTheLinesInOrder) {
    struct FlushingMirror final : DiagnosticMirror {
        DiagnosticLog* log = nullptr;
        // flush() is called here while the queue is delivering a line. Were it to wait for that
        // same line, the test would hang; were it to run later lines first, the order below would
        // change.
        void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override { log->flush(); }
    } flushing;
    DiagnosticLog log(settingsInFolder(), files, clock, flushing);
    // The log needs its mirror when it is built, so the pointer back can be set only afterwards,
    // and has to be set before the first line, since send() uses it unchecked.
    flushing.log = &log;
    log.log(DiagnosticCategory::app, "one");
    log.log(DiagnosticCategory::app, "two");
    log.log(DiagnosticCategory::app, "three");
    log.flush();
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"one"})" + "\n" + std::string(kTime) +
                                       R"("cat":"app","event":"two"})" + "\n" + std::string(kTime) +
                                       R"("cat":"app","event":"three"})" + "\n");
}

TEST_F(DiagnosticLogTest, WithoutTheMirrorLinesGoOnlyToTheFile) {
    DiagnosticLog::Settings settings = settingsInFolder();
    settings.mirrorToUnifiedLog = false;
    auto log = makeLog(std::move(settings));
    // An error is kept from the mirror as well; the setting makes no exception by level.
    log->log(DiagnosticCategory::app, "quiet", DiagnosticLevel::error);
    log->flush();
    EXPECT_TRUE(mirror.messages().empty());
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"quiet","level":"error"})" + "\n");
}

TEST_F(DiagnosticLogTest, ConfigureMovesLaterLinesToTheNewFolderInOrder) {
    auto log = makeLog();
    const auto other = folder / "other";
    log->log(DiagnosticCategory::app, "one");
    // No flush comes before this, so "one" may still be waiting. It has to go to the old folder
    // all the same, which means that the change of folder keeps its place among the lines.
    log->configure(other);
    log->log(DiagnosticCategory::app, "two");
    log->flush();
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"one"})" + "\n");
    EXPECT_EQ(readFile(other / "nolt.log"), std::string(kTime) + R"("cat":"app","event":"two"})" + "\n");
    // Only the current folder is listed, although the old one still has its file.
    EXPECT_EQ(log->logFiles(), std::vector<std::filesystem::path>{other / "nolt.log"});
}

TEST_F(DiagnosticLogTest, ALineReachingTheLimitExactlyStaysAndTheNextOneRotates) {
    std::filesystem::create_directories(logs);
    writeFile(logs / "nolt.log", std::string(1'999'900, 'a') + "\n");  // 1,999,901 bytes, default limit
    auto log = makeLog();
    logLineOfSize<99>(*log);  // 2,000,000 in all
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 2'000'000u);
    EXPECT_FALSE(std::filesystem::exists(logs / "nolt.1.log"));

    // 2,000,000 + 60 would pass the limit, so the full file is moved aside first and this line
    // begins a new one. The size is checked before a line is written, not after.
    logLineOfSize<60>(*log);
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.1.log"), 2'000'000u);
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 60u);
}

TEST_F(DiagnosticLogTest, AnOversizedLineGoesWholeIntoAnEmptyFile) {
    DiagnosticLog::Settings settings = settingsInFolder();
    settings.maxFileBytes = 300;
    auto log = makeLog(std::move(settings));
    // 350 bytes do not fit the limit of 300, but rotating an empty file would gain nothing. The
    // line is neither split nor dropped.
    logLineOfSize<350>(*log);
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 350u);
    // The file is now over its limit, so even a short line rotates it.
    logLineOfSize<60>(*log);
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.1.log"), 350u);
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 60u);
}

TEST_F(DiagnosticLogTest, RotationShiftsEveryFileUpAndDropsTheOldest) {
    std::filesystem::create_directories(logs);
    // Exactly 2,000,000 bytes, so the first line logged must rotate.
    writeFile(logs / "nolt.log", std::string(1'999'999, 'c') + "\n");
    // Each numbered file holds its own number, which makes the shift visible: the file with "1"
    // has to end up as nolt.2.log.
    for (int index = 1; index <= 4; ++index)
        writeFile(logs / ("nolt." + std::to_string(index) + ".log"), std::to_string(index));
    auto log = makeLog();
    // The line after the rotation cannot open a new file: the rotation's result stays visible.
    files.failNth(FileOperation::open, 2);
    // The first open is for the existing full file, the second for the one after rotation. The
    // second fails, so this line is lost and no nolt.log appears.
    logLineOfSize<60>(*log);
    log->flush();
    EXPECT_FALSE(std::filesystem::exists(logs / "nolt.log"));
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.1.log"), 2'000'000u);
    EXPECT_EQ(logFile("nolt.2.log"), "1");
    EXPECT_EQ(logFile("nolt.3.log"), "2");
    // The file with "4" is gone: four numbered files are kept, and the shift has to drop the last
    // one before "3" can take its place.
    EXPECT_EQ(logFile("nolt.4.log"), "3");
    EXPECT_FALSE(std::filesystem::exists(logs / "nolt.5.log"));

    // The failed open is not final; the next line tries again and starts the new file.
    logLineOfSize<60>(*log);
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 60u);
}

TEST_F(DiagnosticLogTest, RotationWithOnlyTheCurrentFileMakesTheFirstNumberedOne) {
    DiagnosticLog::Settings settings = settingsInFolder();
    settings.maxFileBytes = 1000;
    auto log = makeLog(std::move(settings));
    for (int i = 0; i < 17; ++i) logLineOfSize<60>(*log);  // 1,020 bytes: the 17th rotates
    log->flush();
    // Sixteen lines of 60 bytes make 960; a seventeenth would have made 1,020 and passed the limit
    // of 1000.
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.1.log"), 960u);
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 60u);
    EXPECT_EQ(log->logFiles(), (std::vector<std::filesystem::path>{logs / "nolt.1.log", logs / "nolt.log"}));
}

TEST_F(DiagnosticLogTest, TooSmallLimitsAreRaisedAndOneKeptFileIsReplacedByRotation) {
    DiagnosticLog::Settings settings = settingsInFolder();
    // Both settings are below what the log accepts. Taken literally, a limit of 50 would rotate at
    // the second line of 100 bytes, and zero files would leave nowhere to write.
    settings.maxFileBytes = 50;
    settings.maxFiles = 0;
    auto log = makeLog(std::move(settings));
    logLineOfSize<100>(*log);
    logLineOfSize<100>(*log);  // 200: still within the raised limit
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 200u);
    // 261 bytes pass the raised limit. With a single file kept there is no numbered one to move
    // to, so the 200 old bytes are discarded and only this line remains.
    logLineOfSize<61>(*log);
    log->flush();
    EXPECT_EQ(std::filesystem::file_size(logs / "nolt.log"), 61u);
    EXPECT_EQ(log->logFiles(), std::vector<std::filesystem::path>{logs / "nolt.log"});
}

TEST_F(DiagnosticLogTest, LogFilesListsTheExistingOnesOldestFirst) {
    std::filesystem::create_directories(logs);
    // The missing nolt.2.log must not end the search before nolt.3.log. The number 7 lies beyond
    // the four that are kept, and other.log is not a log file, so neither is listed.
    for (const char* name : {"nolt.log", "nolt.1.log", "nolt.3.log", "nolt.7.log", "other.log"})
        writeFile(logs / name, "x\n");
    auto log = makeLog();
    EXPECT_EQ(log->logFiles(),
              (std::vector<std::filesystem::path>{logs / "nolt.3.log", logs / "nolt.1.log", logs / "nolt.log"}));
}

TEST_F(DiagnosticLogTest, TailGathersTheNewestLinesAcrossFilesOldestFirst) {
    std::filesystem::create_directories(logs);
    std::string older;
    // Every entry is followed by an empty line, which must not count as one of the lines asked
    // for.
    for (int i = 0; i < 100; ++i) older += "old" + std::to_string(i) + "\n\n";
    std::string current;
    for (int i = 0; i < 25; ++i) current += "new" + std::to_string(i) + "\n";
    writeFile(logs / "nolt.1.log", older);
    writeFile(logs / "nolt.log", current);
    // A file that is not valid UTF-8 adds nothing, but the older nolt.3.log behind it is still
    // read.
    writeFile(logs / "nolt.2.log", "skipped\xFF\n");  // not UTF-8
    writeFile(logs / "nolt.3.log", "oldest\n");
    auto log = makeLog();

    // The 25 lines of the current file are not enough, so 15 more come from the end of nolt.1.log,
    // old85 to old99. They fill indices 0 to 14, and new0 follows at 15.
    const std::vector<std::string> forty = log->tail(40);
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_EQ(forty.front(), "old85");
    EXPECT_EQ(forty[14], "old99");
    EXPECT_EQ(forty[15], "new0");
    EXPECT_EQ(forty.back(), "new24");

    const std::vector<std::string> all = log->tail(1000);
    // 1 oldest, 100 old and 25 new lines. Asking for more than there are gives what there is,
    // without padding.
    ASSERT_EQ(all.size(), 126u);
    EXPECT_EQ(all.front(), "oldest");
    EXPECT_EQ(log->tail(2), (std::vector<std::string>{"new23", "new24"}));
    EXPECT_TRUE(log->tail(0).empty());
    // A negative count is treated like zero.
    EXPECT_TRUE(log->tail(-3).empty());
}

TEST_F(DiagnosticLogTest, FlushWaitsForLinesLoggedOnOtherThreads) {
    auto log = makeLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // All lines are alike, so this test checks their number and not their order between
            // threads.
            for (int i = 0; i < 250; ++i) log->log(DiagnosticCategory::capture, "tick");
        });
    }
    // After the joins every log() call has returned, so flush() has the complete queue to wait
    // for.
    for (std::thread& thread : threads) thread.join();
    log->flush();
    // Asks for more than the 1000 expected lines, so a line written twice would show as well.
    EXPECT_EQ(log->tail(5000).size(), 1000u);
    // flush() also syncs the file to disk, beyond waiting for the queue.
    EXPECT_GE(files.calls(FileOperation::sync), 1);
}

TEST_F(DiagnosticLogTest, DestroyingALogWritesEveryQueuedLine) {
    {
        // There is no flush(): the log goes out of scope with lines possibly still queued, and its
        // destructor has to write them before the file is read below.
        auto log = makeLog();
        for (int i = 0; i < 100; ++i) log->log(DiagnosticCategory::app, "queued");
    }
    const std::string text = logFile("nolt.log");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100);
}

TEST_F(DiagnosticLogTest, AFailedWriteDropsItsLineAndTheNextLineOpensTheFileAgain) {
    auto log = makeLog();
    log->log(DiagnosticCategory::app, "one");
    log->flush();
    // Counting starts here, not at the beginning of the test: "one" is already written, and the
    // first write from now on is that of "two".
    files.failNth(FileOperation::write, 1, ENOSPC);
    log->log(DiagnosticCategory::app, "two");
    log->log(DiagnosticCategory::app, "three");
    log->flush();
    EXPECT_EQ(logFile("nolt.log"), std::string(kTime) + R"("cat":"app","event":"one"})" + "\n" + std::string(kTime) +
                                       R"("cat":"app","event":"three"})" + "\n");
    // The dropped line still reached the mirror, so a full disk does not silence it.
    EXPECT_EQ(mirror.messages().size(), 3u);
}

TEST_F(DiagnosticLogTest, ShortAndTornWritesNeverGlueTheNextLineOntoAPartialOne) {
    const std::string one = std::string(kTime) + R"("cat":"app","event":"one"})" + "\n";
    const std::string two = std::string(kTime) + R"("cat":"app","event":"two"})" + "\n";
    const std::string three = std::string(kTime) + R"("cat":"app","event":"three"})" + "\n";
    auto log = makeLog();

    // A short write is completed by the next write.
    files.shortWriteNth(1, 5);
    log->log(DiagnosticCategory::app, "one");
    log->flush();
    // Only 5 bytes went in at first; the rest has to continue from there, since starting the line
    // over would leave those 5 bytes in front of it.
    EXPECT_EQ(logFile("nolt.log"), one);

    // A write fails after part of the line is in, and cutting it away fails too: the next
    // open cuts it.
    files.shortWriteNth(1, 7);
    // The first write puts in 7 bytes, the second fails, and so does the truncate meant to take
    // those 7 bytes back.
    files.failNth(FileOperation::write, 2, EIO);
    files.failNth(FileOperation::truncate, 1, EIO);
    log->log(DiagnosticCategory::app, "two");
    log->flush();
    EXPECT_EQ(logFile("nolt.log"), one + two.substr(0, 7));
    log->log(DiagnosticCategory::app, "three");
    log->flush();
    // The fragment of "two" is gone: it was cut away when the file was opened for "three". The
    // line itself stays lost and is not tried again.
    EXPECT_EQ(logFile("nolt.log"), one + three);

    // While the partial line cannot be cut at all, the next line starts on a line of its own.
    files.shortWriteNth(1, 7);
    files.failNth(FileOperation::write, 2, EIO);
    // Unlike failNth, this makes every truncate from now on fail, so the cut at the next open
    // fails as well.
    files.failFrom(FileOperation::truncate, 1, EIO);
    log->log(DiagnosticCategory::app, "two");
    log->log(DiagnosticCategory::app, "three");
    log->log(DiagnosticCategory::app, "one");
    log->flush();
    // A newline ends the 7-byte fragment, so "three" and "one" stay readable. The damage is
    // limited to the line whose write failed.
    EXPECT_EQ(logFile("nolt.log"), one + three + two.substr(0, 7) + "\n" + three + one);
    // one, three, the fragment, three and one: tail() returns the fragment as a line of its own.
    EXPECT_EQ(log->tail(10).size(), 5u);
}

}  // namespace
}  // namespace nolt

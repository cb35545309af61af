// The diagnostics center at launch and quit, on real files in a scratch folder: what the log and
// the running marker hold afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <map>
#include <regex>

#include "app/feedback/DiagnosticsCenter.h"
#include "core/base/ManualClock.h"
#include "core/json/JSONDocument.h"
#include "core/text/TimeZone.h"
#include "handoff/ZipArchiveReader.h"
#include "support/DiskFiles.h"
#include "support/ManualSleepWatch.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

namespace nolt {
namespace {

// The log needs a mirror to be built. This one drops what it gets, so the tests read the log's own
// lines alone.
class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class DiagnosticsCenterTest : public ::testing::Test {
protected:
    // Reduces the log to the names of its events, in order. The 9 is the length of the searched
    // text, which puts the start on the first letter of the name, and the next quote ends it. It
    // relies on every line having an event, and it sees the latest 100 lines.
    std::vector<std::string> events() {
        std::vector<std::string> result;
        for (const std::string& line : log.tail(100)) {
            const std::size_t start = line.find("\"event\":\"") + 9;
            result.push_back(line.substr(start, line.find('"', start) - start));
        }
        return result;
    }

    test::TemporaryDirectory scratch;
    // This nested folder is not created by the fixture, so a test that writes a file there itself
    // has to create the folder first.
    std::filesystem::path logs = scratch / "state" / "Nolt" / "logs";
    ManualClock clock{Timestamp(800'000'000)};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, test::diskFiles(), clock, mirror};
};

TEST_F(DiagnosticsCenterTest, launchLogsAndLeavesTheMarkerUntilTheQuit) {
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    // A second launch of the same center must do nothing, so the log still holds a single launch
    // event.
    center.launch("1.2.0", "7", {});
    EXPECT_EQ(events(), (std::vector<std::string>{"launch"}));
    // The marker exists exactly as long as the run does. One still there at the next launch is how
    // a run that did not quit properly is recognized.
    EXPECT_TRUE(std::filesystem::exists(logs / SessionMarker::fileName));
    EXPECT_FALSE(center.uncleanPreviousSession());

    center.terminate();
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "quit"}));
    EXPECT_FALSE(std::filesystem::exists(logs / SessionMarker::fileName));
}

TEST_F(DiagnosticsCenterTest, accessStatesAreLoggedWhenTheyChangeAndSleepAndWakeAsTheyHappen) {
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    // The screen permission is left at its default, which the log is expected to report as
    // unknown.
    FeedbackAccess access{.microphone = FeedbackPermission::allowed, .speech = FeedbackPermission::allowed};
    center.checkPermissions("launch", access);
    // Same access with another reason: the reason alone is not a change, so this call adds no
    // line. Three calls thus give two lines.
    center.checkPermissions("activate", access);
    access.microphone = FeedbackPermission::unknown;
    center.checkPermissions("activate", access);
    test::ManualSleepWatch sleep;
    // The center hears of sleep and wake through this watch, which the test triggers by hand, so
    // both events come in a known order without the computer sleeping.
    center.watchSleep(sleep);
    sleep.sleep();
    sleep.wake();
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "permissions.state", "permissions.state",
                                                  "system.willSleep", "system.didWake"}));
    const std::vector<std::string> lines = log.tail(100);
    EXPECT_NE(lines[1].find(R"("micPermission":"allowed")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("reason":"launch")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"("screenPermission":"unknown")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("micPermission":"unknown")"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(R"("reason":"activate")"), std::string::npos) << lines[2];
    center.terminate();
}

TEST_F(DiagnosticsCenterTest, inputDevicesThatComeAndGoAreLoggedWithTheirKind) {
    struct Case {
        std::string bus;
        std::string kind;
    };
    // Several internal buses share one kind, and a bus the mapping does not know still gets a kind
    // of its own, so the log never carries the raw name of such a bus.
    for (const Case& each : std::vector<Case>{{"usb", "usb"},
                                              {"bluetooth", "bluetooth"},
                                              {"pci", "builtIn"},
                                              {"isa", "builtIn"},
                                              {"platform", "builtIn"},
                                              {"", "virtual"},
                                              {"firewire", "other"}}) {
        EXPECT_EQ(DiagnosticsCenter::deviceKind(each.bus).view(), each.kind) << each.bus;
    }
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    center.audioEvent({AudioEvent::Kind::inputDeviceAdded, 7, "usb"});
    // A change of the default input is not a device that comes or goes, so it leaves no line
    // between the two others.
    center.audioEvent({AudioEvent::Kind::defaultInputChanged, 0, ""});
    // The same device number arrived as usb. The line is expected to say bluetooth, so the kind
    // comes from the event itself and not from what was noted at the arrival.
    center.audioEvent({AudioEvent::Kind::inputDeviceRemoved, 7, "bluetooth"});
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "device.connected", "device.disconnected"}));
    const std::vector<std::string> lines = log.tail(100);
    EXPECT_NE(lines[1].find(R"("deviceKind":"usb")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("deviceKind":"bluetooth")"), std::string::npos) << lines[2];
    center.terminate();
}

TEST_F(DiagnosticsCenterTest, markerOfARunThatDiedIsAnUncleanExit) {
    // Stands for an earlier run whose process is gone: the number lies above any that Linux
    // assigns. Nothing ends this marker, so it is still on disk when the center launches.
    SessionMarker earlier(test::diskFiles(), logs, 0x7ffffff0, [](std::int32_t) { return false; });
    ASSERT_TRUE(earlier.begin("1.1.0", "6", clock.now()).has_value());
    // The flag goes into the marker's file, the only way the next run can learn that a recording
    // was cut off.
    earlier.setRecording(true);

    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    ASSERT_TRUE(center.uncleanPreviousSession());
    EXPECT_EQ(center.uncleanPreviousSession()->version, "1.1.0");
    EXPECT_TRUE(center.uncleanPreviousSession()->wasRecording);
    // The launch is logged before the finding about the run before it, so the new run's lines
    // begin with its own launch.
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "previousSession.uncleanExit"}));
    EXPECT_NE(log.tail(1).front().find("\"wasRecording\":true"), std::string::npos);
}

TEST_F(DiagnosticsCenterTest, markerOfAnotherRunningProcessIsReportedAndLeftAlone) {
    // This test's parent process runs for as long as the test does.
    SessionMarker other(test::diskFiles(), logs, static_cast<std::int32_t>(::getppid()));
    // The marker of a process that is alive must not be taken for a crash, even though it is on
    // disk just like that of a dead run.
    ASSERT_TRUE(other.begin("1.1.0", "6", clock.now()));
    other.setRecording(true);
    // Read after the recording flag is set, so this is the marker's final text as its owner left
    // it. The last check compares against it byte for byte.
    const std::string held = test::readFile(logs / SessionMarker::fileName);

    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    EXPECT_TRUE(center.markerHeldByOtherProcess());
    EXPECT_FALSE(center.uncleanPreviousSession());
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "runningMarker.heldByOtherProcess"}));
    // With a marker of its own, the center would now rewrite the flag and then remove the file on
    // quitting. Neither may happen to a marker that another process holds.
    center.recordingChanged(false);
    center.terminate();
    // Quitting is still logged: only the marker is off limits, not the log.
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "runningMarker.heldByOtherProcess", "quit"}));
    EXPECT_EQ(test::readFile(logs / SessionMarker::fileName), held);
}

TEST_F(DiagnosticsCenterTest, launchNamesWhereThisCopyLiesAndEveryOtherInstalledCopy) {
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    // The second copy has no version details, to show that a copy that tells nothing about itself
    // is still listed.
    const AppInstallInventory inventory{
        .runningLocation = AppLocation::Kind::downloads,
        .otherCopies = {{.location = AppLocation::Kind::applications, .version = {.version = "1.1.0", .build = "6"}},
                        {.location = AppLocation::Kind::userApplications, .version = {}}}};
    center.launch("1.2.0", "7", inventory);
    EXPECT_EQ(events(), (std::vector<std::string>{"launch", "installation.otherCopy", "installation.otherCopy"}));
    // These are exactly the lines of this launch: the launch itself with the place of the running
    // copy, then one line for each other copy in the order given.
    const std::vector<std::string> lines = log.tail(3);
    EXPECT_NE(lines[0].find("\"kind\":\"downloads\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"kind\":\"applications\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"version\":\"1.1.0\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"build\":\"6\""), std::string::npos) << lines[1];
    // What a copy did not tell is logged as "0".
    EXPECT_NE(lines[2].find("\"kind\":\"userApplications\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("\"version\":\"0\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("\"build\":\"0\""), std::string::npos) << lines[2];
}

TEST_F(DiagnosticsCenterTest, recordingFlagReachesTheMarker) {
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    center.recordingChanged(true);
    // Read while the center still runs and without a quit, since a crash would leave the marker
    // just as it is at this moment.
    EXPECT_NE(test::readFile(logs / SessionMarker::fileName).find("\"wasRecording\":true"), std::string::npos);
}

// Where the program and a library it loaded lie, and how its reports must name them.
struct ReportedModules {
    // Also the value of HOME for the case. It may end in a slash, which must not change how the
    // paths are shortened.
    std::string home;
    std::string program;
    std::string library;
    // The expected form: a path inside the home starts with a tilde, and a path outside it stays
    // whole.
    std::string programNamed;
    std::string libraryNamed;
};

// The paths a stored report names: each module's, then each frame's module; or what kept the
// report from being read as JSON.
std::vector<std::string> reportedModulePaths(const std::filesystem::path& report) {
    // A report that cannot be read comes back as a single entry with the reason and the text, so
    // the failed comparison shows what was wrong with the file.
    const std::string text = test::readFile(report);
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return {"not JSON: " + text};
    std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return {"not an object: " + text};
    std::vector<std::string> paths;
    // The two lists name the path differently: a module has its path, a frame has the module it
    // lies in. Modules come first in the result, then frames.
    for (const auto& [list, member] : {std::pair{"modules", "path"}, std::pair{"frames", "module"}}) {
        std::expected<JSONArray, JSONError> entries = object->required<JSONArray>(list);
        if (!entries) return {std::string("no ") + list + ": " + text};
        for (const JSONElement& element : *entries) {
            std::expected<JSONObject, JSONError> entry = element.object();
            // An object without the member adds "none", and an element that is not an object adds
            // nothing. Either way the result differs from the expected list.
            if (entry) paths.emplace_back(entry->required<std::string_view>(member).value_or("none"));
        }
    }
    return paths;
}

TEST_F(DiagnosticsCenterTest, crashAndHangReportsOfAProgramUnderTheHomeAreJSONThatNamesItFromTheHome) {
    const ReportedModules cases[] = {
        // A clone in root's home, as on a fresh minimal root.
        {"/root", "/root/project/build/bin/nolt", "/root/project/build/lib/libggml.so", "~/project/build/bin/nolt",
         "~/project/build/lib/libggml.so"},
        {"/home/alice/", "/home/alice/src/nolt/bin/nolt", "/home/alice/.local/lib/libx.so", "~/src/nolt/bin/nolt",
         "~/.local/lib/libx.so"},
        // A home that no rule knows is still the home.
        {"/work", "/work/clone/bin/nolt", "/work/clone/lib/liby.so", "~/clone/bin/nolt", "~/clone/lib/liby.so"},
        // Outside the home: as they are.
        {"/home/alice", "/opt/nolt/bin/nolt", "/usr/lib/x86_64-linux-gnu/libc.so.6", "/opt/nolt/bin/nolt",
         "/usr/lib/x86_64-linux-gnu/libc.so.6"},
    };
    for (const ReportedModules& modules : cases) {
        SCOPED_TRACE(modules.home);
        // Set before the center is built, and put back at the end of each round so that the next
        // case starts from the real environment.
        const test::ScopedEnvironmentVariable home("HOME", modules.home);
        test::TemporaryDirectory folder;
        // What the fatal-signal handler and a sample leave: the program first, then its libraries.
        const std::string modulesAndFrames = "module 0x1000 " + modules.program + "\nmodule 0x70000 " +
                                             modules.library + "\nframe 0x1234\nframe 0x70010\n";
        // Each case has its own folder for reports, so the count of two further down holds for
        // this case alone.
        DiagnosticsCenter center(test::diskFiles(), clock, log, folder / "logs");
        ASSERT_TRUE(test::diskFiles().createFolder(folder / "logs"));
        // The record must lie there before the launch, since the launch turns what a crashed run
        // left into a stored report.
        test::writeFile(center.crashRecordFile(),
                        "signal 11\ncode 1\naddress 0x10\nthread 7\nbuild ab\n" + modulesAndFrames);
        center.launch("1.2.0", "7", {});
        // A hang is noticed by the running program itself, so its sample is handed over directly
        // instead of waiting in a file for the next launch.
        center.hangSampled("kind hang\nsignal 38\nthread 7\nbuild ab\n" + modulesAndFrames);
        const std::vector<std::filesystem::path> reports = center.crashReports().files();
        // One report comes from the crash record and one from the hang sample. Both go through the
        // same check, so neither way may leave the home in a path.
        ASSERT_EQ(reports.size(), 2u);
        for (const std::filesystem::path& report : reports) {
            // The modules start at 0x1000 and 0x70000. The frame 0x1234 lies above only the first
            // and belongs to the program, while 0x70010 lies above both and belongs to the
            // library. So the two names appear once as modules and once more as frames.
            EXPECT_EQ(reportedModulePaths(report),
                      (std::vector<std::string>{modules.programNamed, modules.libraryNamed, modules.programNamed,
                                                modules.libraryNamed}))
                << report.filename();
        }
        center.terminate();
    }
}

TEST(DiagnosticsCenterFolders, logsAndArchivesFollowTheStateAndCacheHomes) {
    const test::ScopedEnvironmentVariable home("HOME", "/home/someone");
    {
        // The inner block limits these two variables: they are undone at its end, before the
        // relative values are set.
        const test::ScopedEnvironmentVariable state("XDG_STATE_HOME", "/state/home");
        const test::ScopedEnvironmentVariable cache("XDG_CACHE_HOME", "/cache/home");
        EXPECT_EQ(DiagnosticsCenter::defaultLogsDirectory(), std::filesystem::path("/state/home/Nolt/logs"));
        EXPECT_EQ(DiagnosticsCenter::defaultArchiveDirectory(), std::filesystem::path("/cache/home/Nolt/Diagnostics"));
    }
    // The XDG rules count only absolute paths and have a relative one ignored, so both folders
    // fall back to their usual places under the home.
    const test::ScopedEnvironmentVariable state("XDG_STATE_HOME", "relative/state");
    const test::ScopedEnvironmentVariable cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(DiagnosticsCenter::defaultLogsDirectory(), std::filesystem::path("/home/someone/.local/state/Nolt/logs"));
    EXPECT_EQ(DiagnosticsCenter::defaultArchiveDirectory(),
              std::filesystem::path("/home/someone/.cache/Nolt/Diagnostics"));
}

// The texts of an archive's entries by their paths.
std::map<std::string, std::string> archivedTexts(const std::filesystem::path& archive) {
    // An archive that cannot be opened or listed gives an empty map, so the checks on its entries
    // fail instead of the helper.
    std::map<std::string, std::string> texts;
    std::expected<ZipArchiveReader, HandoffError> reader = ZipArchiveReader::open(archive);
    if (!reader) return texts;
    for (const CaptureArchiveEntry& entry : reader->entries().value_or(std::vector<CaptureArchiveEntry>{})) {
        // The entry is made before anything is read, so an empty file still appears in the map.
        // The text arrives in chunks and is therefore appended.
        std::string& text = texts[entry.path];
        (void)reader->read(entry.index, [&](std::string_view chunk) {
            text.append(chunk);
            return true;
        });
    }
    return texts;
}

mode_t permissionBits(const std::filesystem::path& path) {
    // The mask drops the file type and keeps the permission bits with the set-id and sticky bits.
    // A path that cannot be examined gives 0, which matches neither of the modes expected below.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST_F(DiagnosticsCenterTest, theArchiveForAnEmailIsPrivateInTheCacheAndOnlyTheNewestIsKept) {
    // A home no rule knows, and a report an older version stored with the home still in it.
    const test::ScopedEnvironmentVariable home("HOME", (scratch / "person").string());
    // Sends the archives to the scratch folder, so the test neither fills nor clears the real
    // cache of whoever runs it.
    const test::ScopedEnvironmentVariable cache("XDG_CACHE_HOME", (scratch / "cache").string());
    const std::filesystem::path folder = scratch / "cache" / "Nolt" / "Diagnostics";
    // Created open to other users on purpose: making an archive must tighten an existing folder to
    // 0700, not only create new ones that way.
    ASSERT_TRUE(test::diskFiles().createFolder(folder, 0755));
    // Named like an archive, so it must go once a newer one exists. The text file next to it has
    // another name and must stay.
    test::writeFile(folder / "Nolt-diagnostics-2020-01-01-000000.zip", "old");
    test::writeFile(folder / "notes.txt", "the person's own");
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    // JSON allows a slash to be written with a backslash before it, so "/tmp/x" becomes
    // "\/tmp\/x". A search for the plain home would not find it in this form.
    const std::string escapedHome = std::regex_replace((scratch / "person").string(), std::regex("/"), "\\/");
    ASSERT_TRUE(test::diskFiles().createFolder(logs / "Crashes"));
    // Written after the launch and straight to disk, so no step of storing a report has shortened
    // its paths. Only the making of the archive can still do that.
    test::writeFile(logs / "Crashes" / "crash-20200101T000000Z-AB12.json",
                    R"({"modules":[{"path":")" + escapedHome + R"(\/clone\/bin\/nolt"}]})");

    std::expected<std::filesystem::path, std::string> first = center.makeDiagnosticsZip("details");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->parent_path(), folder);
    // The folder admits only its owner, and the file may be read and written only by its owner,
    // whatever modes were there before.
    EXPECT_EQ(permissionBits(folder), 0700u);
    EXPECT_EQ(permissionBits(*first), 0600u);
    EXPECT_EQ(test::entryNames(folder), (std::vector<std::string>{first->filename().string(), "notes.txt"}));
    const std::map<std::string, std::string> texts = archivedTexts(*first);
    ASSERT_TRUE(texts.contains("Nolt-diagnostics/Crashes/crash-20200101T000000Z-AB12.json"));
    const std::string& report = texts.at("Nolt-diagnostics/Crashes/crash-20200101T000000Z-AB12.json");
    // Shortening must leave valid JSON: cutting in the middle of an escaped slash would break the
    // report. The rest of the path keeps its escaped slashes.
    EXPECT_TRUE(JSONDocument::parse(report)) << report;
    EXPECT_NE(report.find(R"("path":"~\/clone\/bin\/nolt")"), std::string::npos) << report;

    // Moves the clock on by a second so that the second archive gets its own name. The first is
    // then removed as an older one instead of being overwritten.
    clock.advance(1);
    std::expected<std::filesystem::path, std::string> second = center.makeDiagnosticsZip("details");
    ASSERT_TRUE(second) << second.error();
    EXPECT_NE(*second, *first);
    EXPECT_EQ(test::entryNames(folder), (std::vector<std::string>{second->filename().string(), "notes.txt"}));
    center.terminate();
}

// The archive says in the log that it was made, before it is made, so the line it holds tells
// which log files it took.
TEST_F(DiagnosticsCenterTest, theArchiveHoldsTheLineThatSaysItWasMade) {
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    // The log carries on between the rounds, so the first archive holds one such line and the
    // second holds two, its own and the earlier one.
    for (int made = 1; made <= 2; ++made) {
        SCOPED_TRACE(made);
        // This call gives the archive's bytes and not a path, so the test puts them in a file of
        // its own for the reader.
        std::expected<std::string, std::string> archive = center.diagnosticsArchive("details");
        ASSERT_TRUE(archive) << archive.error();
        const std::filesystem::path file = scratch / "archive.zip";
        test::writeFile(file, *archive);
        const std::string logged = archivedTexts(file)["Nolt-diagnostics/Logs/nolt.log"];
        std::size_t lines = 0;
        // Each search starts one character after the last hit, so it moves on to the next line of
        // this kind and ends when there is none.
        for (std::size_t at = logged.find("\"event\":\"diagnostics.zipCreated\""); at != std::string::npos;
             at = logged.find("\"event\":\"diagnostics.zipCreated\"", at + 1)) {
            const std::size_t end = logged.find('\n', at);
            const std::string line = logged.substr(at, end - at);
            // The count is 1 because the log is still a single file here, and it must be the same
            // in both lines.
            EXPECT_NE(line.find("\"count\":1"), std::string::npos) << line;
            EXPECT_NE(line.find("\"kind\":\"feedback\""), std::string::npos) << line;
            ++lines;
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(made)) << logged;
    }
    center.terminate();
}

// Everything sits in one folder, in the order logs, reports, details; every entry is dated the
// moment the archive was made (local time, in the two-second steps of ZIP).
TEST_F(DiagnosticsCenterTest, theArchiveHoldsOneFolderDatedWhenItWasMade) {
    const test::ScopedEnvironmentVariable cache("XDG_CACHE_HOME", (scratch / "cache").string());
    DiagnosticsCenter center(test::diskFiles(), clock, log, logs);
    center.launch("1.2.0", "7", {});
    ASSERT_TRUE(test::diskFiles().createFolder(logs / "Crashes"));
    // A report of a hang lies in the same folder as those of crashes and must be taken into the
    // archive with them.
    test::writeFile(logs / "Crashes" / "hang-20200101T000000Z-CD34.json", R"({"kind":"hang"})");
    // Only details that are entirely absent are replaced by the sentence that says so. A lone
    // space counts as details and is kept as it is.
    const struct {
        std::string details;
        std::string written;
    } cases[] = {
        {"", "System details were not included."},
        {" ", " "},
        {"Nolt 1.2.0 (7)", "Nolt 1.2.0 (7)"},
    };
    for (const auto& [details, written] : cases) {
        SCOPED_TRACE("details: \"" + details + "\"");
        // Taken before the archive is made, which is no risk because the clock moves only when the
        // test moves it. Converted to local time, as ZIP dates carry no time zone.
        CivilTime made = TimeZone::current().civilTime(clock.now());
        // Rounds down to an even second, as ZIP stores it: 41 becomes 40, and 40 stays.
        made.second -= made.second % 2;
        // Written as Python prints a tuple of numbers, without leading zeros, so that the text can
        // be compared directly.
        const std::string date = fmt::format("({}, {}, {}, {}, {}, {})", made.year, made.month, made.day, made.hour,
                                             made.minute, made.second);
        std::expected<std::filesystem::path, std::string> zip = center.makeDiagnosticsZip(details);
        ASSERT_TRUE(zip) << zip.error();
        const std::string listing = test::toolOutput(
            "python3", {"-c",
                        "import sys, zipfile\n"
                        "for entry in zipfile.ZipFile(sys.argv[1]).infolist(): print(entry.filename, entry.date_time)",
                        zip->string()});
        // The whole listing is compared, so an extra entry, another order or a single different
        // date fails the check.
        EXPECT_EQ(listing, "Nolt-diagnostics/Logs/nolt.log " + date + "\n" +
                               "Nolt-diagnostics/Crashes/hang-20200101T000000Z-CD34.json " + date + "\n" +
                               "Nolt-diagnostics/system-details.txt " + date + "\n");
        EXPECT_EQ(archivedTexts(*zip)["Nolt-diagnostics/system-details.txt"], written);
        // The next case falls on a second of the other parity, so the three rounds cover both odd
        // and even seconds in the rounding.
        clock.advance(1);
    }
    center.terminate();
}

}  // namespace
}  // namespace nolt

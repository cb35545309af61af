// The vdir task folder against todoman as the peer: todoman lists what Nolt wrote (summary,
// notes, due day, completion) and python3-icalendar reads its URL; a task todoman wrote and
// given the action's link is found (two are duplicateCopies); an unwritable folder is
// noWritableList; a scan slowed by a fault-injecting file system ends in lookupTimedOut; names
// that would leave the folder are never read.
#include "app/followups/VdirTaskFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/capture/MemoryDefaults.h"
#include "app/followups/VdirReminderProvider.h"
#include "app/onboarding/DemoMeeting.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/FakeFileQuestions.h"
#include "support/ToolOutput.h"

namespace nolt::test {
namespace {

// Lists the folder's tasks through todoman (configured by the fixture) (summary, description, due day, completed), one
// line each, and the URL of each file through python3-icalendar.
constexpr std::string_view readBack = R"PY(
import datetime, glob, json, os, subprocess, sys, icalendar
folder, scratch = sys.argv[1], sys.argv[2]
config = os.path.join(scratch, "todoman.py")
out = subprocess.run(["/usr/bin/todoman", "--config", config, "--porcelain", "list", "--status", "ANY"],
                     check=True, capture_output=True, text=True).stdout
for task in sorted(json.loads(out), key=lambda t: t["summary"]):
    due = datetime.datetime.fromtimestamp(task["due"]).date().isoformat() if task["due"] else "-"
    print("%s|%s|%s|%s" % (task["summary"], task["description"].replace("\n", "/"), due, task["completed"]))
for name in sorted(glob.glob(os.path.join(folder, "*.ics"))):
    print("url:" + str(icalendar.Calendar.from_ical(open(name, "rb").read()).walk("VTODO")[0].get("URL")))
)PY";

class VdirTaskFolderTest : public ::testing::Test {
protected:
    // todoman's configuration: every list beside the folder, its cache in the scratch folder.
    void SetUp() override {
        ASSERT_TRUE(files.createFolder(folder));
        std::ofstream(scratch / "todoman.py") << "path = \"" << folder.parent_path().string() << "/*\"\n"
                                              << "date_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n"
                                              << "cache_path = \"" << (scratch / "cache.sqlite3").string() << "\"\n";
    }

    // Lists the meeting twice: first to learn the action's key, then with the plan under that key,
    // so the payload carries owner and due day. For a completed action the key is also marked as
    // done and the completed list is asked for; with a mismatch that list would be empty and
    // front() invalid. A test that writes and then searches keeps one payload, so both steps use
    // the same link.
    FollowUpReminderPayload payload(bool completed = false) const {
        Meeting meeting = DemoMeeting::make(Timestamp(1000));
        meeting.followUpDetails.push_back(FollowUpDetails::make(
            ReviewedFollowUps::items(std::vector<Meeting>{meeting}, false, "", audio).front().claim.key, "Priya Raman",
            "2026-10-06", std::nullopt, Timestamp(1)));
        if (completed) meeting.completedFollowUpKeys = {meeting.followUpDetails.front().claimKey};
        return FollowUpReminderPayload::of(
            ReviewedFollowUps::items(std::vector<Meeting>{meeting}, completed, "", audio).front());
    }
    // Reads the folder with the two other programs only, so an error shared by Nolt's own writer
    // and reader cannot hide.
    std::string peer() const {
        return toolOutput("/usr/bin/python3", {"-c", std::string(readBack), folder.string(), scratch.path().string()});
    }
    // A task as todoman writes it, with `url` added as a property by python3-icalendar.
    void todomanTask(const std::string& summary, const std::string& url) const {
        // The new file is the difference between the folder's files before and after the run, and
        // the unpacking fails unless there is exactly one. The name is printed as the last step,
        // so output means that all steps before it worked.
        const std::string script = R"PY(
import glob, os, subprocess, sys, icalendar
folder, scratch, summary, url = sys.argv[1:5]
config = os.path.join(scratch, "todoman.py")
before = set(glob.glob(os.path.join(folder, "*.ics")))
subprocess.run(["/usr/bin/todoman", "--config", config, "new", "-l", os.path.basename(folder), summary], check=True,
               capture_output=True)
(name,) = set(glob.glob(os.path.join(folder, "*.ics"))) - before
calendar = icalendar.Calendar.from_ical(open(name, "rb").read())
calendar.walk("VTODO")[0].add("URL", url)
open(name, "wb").write(calendar.to_ical())
print(os.path.basename(name))
)PY";
        const std::string made =
            toolOutput("/usr/bin/python3", {"-c", script, folder.string(), scratch.path().string(), summary, url});
        // A fatal failure here leaves this helper only; the calling test goes on and fails at its
        // own expectations.
        ASSERT_FALSE(made.empty()) << "todoman did not write the task";
    }
    // Ten seconds from the moment of the call, far more than these small folders need, so tests
    // that are not about the limit do not run into it.
    static std::chrono::steady_clock::time_point later() {
        return std::chrono::steady_clock::now() + std::chrono::seconds(10);
    }

    static bool audio(const TranscriptSegment&, const Meeting&) { return true; }

    TemporaryDirectory scratch;
    std::filesystem::path folder = scratch / "tasks" / "Follow-ups";
    PosixFileSystem posix;
    // The tests use the interface, so a slow or failing file system can be wrapped around the same
    // real files.
    FileSystem& files = posix;
};

TEST_F(VdirTaskFolderTest, TodomanListsWhatNoltWroteAndIcalendarReadsItsLink) {
    // A vdir keeps its readable name in this file. The line break at its end must not become part
    // of the list's name.
    std::ofstream(folder / "displayname") << "Team tasks\n";
    const FollowUpReminderPayload open = payload();
    const auto created = VdirTaskFolder::create(files, folder, open);
    ASSERT_TRUE(created) << created.error().message();
    // The display name goes before the folder's own name, "Follow-ups".
    EXPECT_EQ(created->listName, "Team tasks");
    EXPECT_TRUE(created->identifier.ends_with(".ics"));
    const std::string read = peer();
    EXPECT_NE(
        read.find(open.title + "|Owner: Priya Raman/Source: " + std::string(DemoMeeting::title) + "|2026-10-06|False"),
        std::string::npos)
        << read;
    EXPECT_NE(read.find("url:" + open.sourceURL), std::string::npos) << read;

    const auto found = VdirTaskFolder::find(files, folder, open.sourceURL, std::nullopt, later());
    // Two questions in one: the outer value says that the search worked, the inner one that it
    // found a task.
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->identifier, created->identifier);

    // A completed action is written as completed; the two never replace each other.
    ASSERT_TRUE(files.removeFile(folder / created->identifier));
    ASSERT_TRUE(VdirTaskFolder::create(files, folder, payload(true)));
    EXPECT_NE(peer().find("|2026-10-06|True"), std::string::npos) << peer();
}

TEST_F(VdirTaskFolderTest, FindsATaskTodomanWroteWithTheLinkAndRefusesTwo) {
    const FollowUpReminderPayload p = payload();
    todomanTask("Unrelated", "https://example.invalid/");
    const auto none = VdirTaskFolder::find(files, folder, p.sourceURL, std::nullopt, later());
    // A folder with unrelated tasks alone is a successful search with an empty answer, not an
    // error.
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // Keeps the link up to the question mark and the action's token but changes the time to 99, so
    // a match has to rest on the meeting and the token.
    const std::string moved = p.sourceURL.substr(0, p.sourceURL.find('?')) + "?t=99&followUp=" + p.token;
    todomanTask("Priya sends the draft", moved);
    const auto adopted = VdirTaskFolder::find(files, folder, p.sourceURL, std::nullopt, later());
    ASSERT_TRUE(adopted && *adopted) << "the time in the link does not matter";
    // The snapshot reports the link as it stands in the file, not the one that was searched for.
    EXPECT_EQ((*adopted)->sourceURL, moved);
    EXPECT_EQ((*adopted)->listName, "Follow-ups");

    // The remembered file answers without a scan, even with a second copy present.
    todomanTask("Priya sends the draft again", p.sourceURL);
    // Same folder and link as the scan below; the remembered name alone decides between an answer
    // and duplicateCopies.
    const auto remembered = VdirTaskFolder::find(files, folder, p.sourceURL, (*adopted)->identifier, later());
    ASSERT_TRUE(remembered && *remembered);
    EXPECT_EQ((*remembered)->identifier, (*adopted)->identifier);
    const auto scanned = VdirTaskFolder::find(files, folder, p.sourceURL, std::nullopt, later());
    ASSERT_FALSE(scanned);
    EXPECT_EQ(scanned.error().error, FollowUpReminderError::duplicateCopies);
}

TEST_F(VdirTaskFolderTest, NamesThatLeaveTheFolderAndLinksAreNeverRead) {
    const FollowUpReminderPayload p = payload();
    const std::filesystem::path outside = scratch / "outside";
    ASSERT_TRUE(files.createFolder(outside));
    // The task outside carries the very link searched for, so reading it by mistake would give a
    // match and fail the test.
    ASSERT_TRUE(VdirTaskFolder::create(files, outside, p));
    const std::string outsideName = files.listFolder(outside, HiddenEntries::skip)->front();
    // A remembered identifier naming a path elsewhere, and a link to a task outside.
    for (const std::string& preferred :
         {"../outside/" + outsideName, (outside / outsideName).string(), std::string("..")}) {
        const auto found = VdirTaskFolder::find(files, folder, p.sourceURL, preferred, later());
        // Such a name is not an error: the search goes on as if nothing were remembered and finds
        // nothing in the empty folder.
        ASSERT_TRUE(found);
        EXPECT_FALSE(*found) << preferred;
    }
    // The link has an ordinary name inside the folder, so a check on the name would let it pass.
    // It has to be turned away both as the remembered file and during the scan.
    ASSERT_TRUE(files.createSymbolicLink(outside / outsideName, folder / "link.ics"));
    const auto linked = VdirTaskFolder::find(files, folder, p.sourceURL, "link.ics", later());
    ASSERT_TRUE(linked);
    EXPECT_FALSE(*linked) << "a link to a task elsewhere is not followed";
}

TEST_F(VdirTaskFolderTest, AMissingOrUnwritableFolderIsNoWritableList) {
    const FollowUpReminderPayload p = payload();
    // Creating a task does not create its folder; a folder that is gone is reported and not
    // quietly made anew.
    const auto missing = VdirTaskFolder::create(files, scratch / "nowhere", p);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().error, FollowUpReminderError::noWritableList);

    ASSERT_TRUE(files.setPermissions(folder, 0555));
    FaultInjectingFileSystem faults(files);
    // The superuser writes anywhere; the file system then refuses as a read-only mount does.
    if (geteuid() == 0) faults.failNth(FileOperation::open, 1, EROFS);
    const auto readOnly = VdirTaskFolder::create(faults, folder, p);
    ASSERT_FALSE(readOnly);
    EXPECT_EQ(readOnly.error().error, FollowUpReminderError::noWritableList);
    // Write permission comes back before the end so that the scratch folder can be removed.
    ASSERT_TRUE(files.setPermissions(folder, 0755));
    // Hidden entries are included, so a temporary file with a leading dot would be noticed as
    // well.
    EXPECT_TRUE(files.listFolder(folder, HiddenEntries::include)->empty()) << "nothing left behind";
}

TEST_F(VdirTaskFolderTest, AScanSlowerThanItsLimitTimesOut) {
    const FollowUpReminderPayload p = payload();
    // None of the eight links matches, so the scan has no reason to end early.
    for (int i = 0; i < 8; ++i)
        todomanTask("Task " + std::to_string(i), "https://example.invalid/" + std::to_string(i));
    FaultInjectingFileSystem slow(files);
    // Eight reads at 0.1 s take at least 0.8 s against a limit of 250 ms, so the time is up around
    // the third file.
    slow.slowDown(FileOperation::open, 0.1);
    const auto scanned = VdirTaskFolder::find(slow, folder, p.sourceURL, std::nullopt,
                                              std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
    ASSERT_FALSE(scanned);
    EXPECT_EQ(scanned.error().error, FollowUpReminderError::lookupTimedOut);

    std::stop_source stop;
    // Stopped before the search begins and with a distant limit, so the answer must be cancelled
    // and cannot be mistaken for a timeout.
    stop.request_stop();
    const auto stopped = VdirTaskFolder::find(files, folder, p.sourceURL, std::nullopt, later(), stop.get_token());
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().error, FollowUpReminderError::cancelled);
}

// The provider does not wait for a read that hangs: at the limit the add hears lookupTimedOut.
TEST_F(VdirTaskFolderTest, TheProviderGivesUpOnAHungReadAtItsLimit) {
    const FollowUpReminderPayload p = payload();
    todomanTask("Task", "https://example.invalid/");
    FaultInjectingFileSystem hung(files);
    // Each open takes 2 s, far beyond the limit of 0.3 s, and the pool below has a single thread,
    // which stays busy with it.
    hung.slowDown(FileOperation::open, 2.0);
    ManualLoop loop;
    ThreadPool workers{1, "app.nolt.Nolt.followups-test"};
    MemoryDefaults defaults;
    // With a folder already stored the provider can search at once and has no need to ask for one.
    defaults.set(VdirReminderProvider::folderKey, folder.string());
    FakeFileQuestions panels;
    VdirReminderProvider provider({.loop = loop,
                                   .files = hung,
                                   .workers = workers,
                                   .defaults = defaults,
                                   .panels = panels,
                                   .scanLimitSeconds = 0.3});
    std::optional<FollowUpReminderProvider::Outcome<std::optional<FollowUpReminderSnapshot>>> found;
    // Ends before the provider and the result it writes to, as it is declared after them.
    TaskScope scope(loop);
    scope.spawn(storeResult(provider.find(p.sourceURL, std::nullopt), found));
    // Starts the search and runs what is ready; the loop's clock has not moved yet, so the limit
    // cannot have passed.
    loop.runUntilIdle();
    EXPECT_FALSE(found) << "still reading";
    // The limit is measured on the loop's clock, which moves by hand here, so the test reaches it
    // without sleeping.
    loop.advance(0.3);
    // The wait of 1.5 s is shorter than the 2 s the read takes, so a provider that waited for the
    // read would fail here.
    ASSERT_TRUE(loop.runUntil([&] { return found.has_value(); }, 1.5)) << "waited for the hung read";
    ASSERT_FALSE(*found);
    EXPECT_EQ(found->error().error, FollowUpReminderError::lookupTimedOut);
}

}  // namespace
}  // namespace nolt::test

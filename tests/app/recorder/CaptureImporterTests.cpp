// Importing recorder captures made from espeak-ng speech and FFmpeg segments into a real
// library: the meeting and its recordings (checked by ffprobe), markers, photos, consent and
// timeline; the same capture again and another version of it; and the edge cases a recorder,
// a person or a disk produces, as one table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/recorder/CaptureImporter.h"
#include "app/store/StoreFixture.h"
#include "core/storage/StorageTestSupport.h"
#include "core/storage/MeetingRepository.h"
#include "platform/photos/qt/QtPhotoCheck.h"
#include "support/app/FakeCaptureCalendar.h"
#include "support/FinishTask.h"
#include "support/ToolOutput.h"
#include "support/recorder/CaptureMaker.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using Outcome = AudioImporter::Outcome;

// What ffprobe reads of a recording: codec and duration.
struct Probed {
    std::string codec;
    double seconds = 0;
};

// A file without a readable duration gives -1, which fails a comparison with a real length, where
// std::stod would throw on the empty text.
Probed probe(const fs::path& file) {
    const std::string codec = test::toolOutput("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                                                           "stream=codec_name", "-of", "csv=p=0", file.string()});
    const std::string duration = test::toolOutput(
        "ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file.string()});
    // ffprobe ends its answer with a line break, so only the text before the first one is kept:
    // "aac\n" becomes "aac". Without a break, the whole text is taken.
    return {codec.substr(0, codec.find('\n')), duration.empty() ? -1 : std::stod(duration)};
}

// A folder that does not exist reads as empty, so callers can check that nothing was made without
// asking first whether the folder is there. The names are sorted because directory_iterator
// promises no order, and subfolders are listed but not entered.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a CaptureImporter on a library in a scratch folder. SetUp() opens the library and builds
// the importer over it, run() imports one capture to its end, and the helpers then look at the
// result on disk, beside what the store says in memory.
class CaptureImporterTest : public test::StoreFixture {
protected:
    void SetUp() override {
        // Unpacked archives go below the system's temporary folder: this test's own, so that
        // what an import leaves there is seen whatever else runs on the machine.
        if (const char* given = std::getenv("TMPDIR")) previousTemporary = given;
        // The folder must exist before anything unpacks into it, and TMPDIR is set before the
        // importer is built and used.
        fs::create_directories(temporary);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        // Comes before the importer, because servicesOver() dereferences the store.
        open();
        importer = std::make_unique<CaptureImporter>(servicesOver(posix));
        importer->calendar.set(calendar);
    }

    // The environment belongs to the whole process, so the earlier value is put back for the tests
    // that follow. A variable that was not set is removed rather than left empty.
    void TearDown() override {
        if (previousTemporary)
            ::setenv("TMPDIR", previousTemporary->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // Drives the loop until the import is done and returns its outcome. The stages are cleared
    // first, so they hold the texts of the latest run only.
    Outcome run(const fs::path& url, ImportLedger::Via via = ImportLedger::Via::picker,
                ImportStart start = ImportStart::person) {
        stages.clear();
        return test::finishTask(loop,
                                importer->run(url, via, start, [this](std::string text) { stages.push_back(text); }));
    }
    fs::path folderOf(const UUID& id) { return store->repository().directory(id); }
    // Reads the disk and not the store, so it also shows a half-made folder that the store does
    // not list.
    std::vector<std::string> meetingFolders() { return namesIn(root / "meetings"); }
    // Loaded afresh from the file on each call, so tests compare what was saved and not what the
    // importer holds in memory.
    ImportLedger ledger() { return ImportLedger::load(root / "local" / "import-ledger.json", posix); }

    fs::path temporary = scratch / "tmp";
    std::optional<std::string> previousTemporary;
    QtPhotoCheck photos;
    test::CaptureMaker maker{scratch / "maker"};
    fs::path incoming = scratch / "incoming";
    std::unique_ptr<CaptureImporter> importer;
    // The importer's services over the fixture's, reaching the library through `files`.
    CaptureImporter::Services servicesOver(FileSystem& files) {
        // Only the file system differs between callers; the other references go to the fixture's
        // own members. Call it after open(), and again for a new importer if another file system
        // is wanted.
        return {.store = *store,
                .files = files,
                .audio = audio,
                .workers = workers,
                .log = log,
                .photos = photos,
                .clock = loop.clock(),
                .locale = "en_US"};
    }
    std::vector<std::string> stages;
    // What the calendar holds around a capture, and the ranges it was asked about.
    FakeCaptureCalendar calendar;
};

TEST_F(CaptureImporterTest, ImportsACaptureWithItsRecordingsMarkersPhotosConsentAndTimeline) {
    test::CaptureShape capture;
    capture.segments = {3.0, 2.0};
    // The pause runs from 3.0 to 6.0 in session time. The first segment covers 0 to 3, the second
    // starts at 6 and lasts 2 s, so the session is 8 s long although only 5 s were recorded. The
    // expectations below follow from these numbers.
    capture.pauses = {{3.0, 6.0}};
    capture.markers = {{2.0, "Decision"}};
    capture.photos = {{.at = 1.0, .kind = test::CapturePhotoShape::Kind::image, .caption = "Whiteboard"}};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);

    const Outcome outcome = run(bundle.directory());
    ASSERT_EQ(outcome.kind, Outcome::Kind::imported) << outcome.failure;
    // The list is compared whole, so a missing, repeated or reordered stage fails too.
    EXPECT_EQ(stages, (std::vector<std::string>{"Checking recorder capture…", "Saving segment 1 of 2…",
                                                "Saving segment 2 of 2…", "Saving 1 photos…", "Finishing…"}));
    const UUID id = *outcome.meetingID;
    const fs::path folder = folderOf(id);
    const Meeting* meeting = store->meeting(id);
    ASSERT_NE(meeting, nullptr);

    // The recordings, as an independent reader sees them.
    ASSERT_EQ(meeting->audio.size(), 2u);
    const double lengths[] = {3.0, 2.0};
    for (std::size_t index = 0; index < 2; ++index) {
        const AudioArtifact& artifact = meeting->audio[index];
        // File names count from 1 while the segment number counts from 0: index 0 is
        // recorder-0001.m4a with segment 0.
        EXPECT_EQ(artifact.relativePath, "recorder-000" + std::to_string(index + 1) + ".m4a");
        EXPECT_EQ(artifact.segment, static_cast<std::int64_t>(index));
        EXPECT_EQ(artifact.label, "Test recorder");
        const Probed probed = probe(folder / artifact.relativePath);
        EXPECT_EQ(probed.codec, "aac");
        // AAC is stored in whole frames, so a recording's length does not match the requested one
        // exactly.
        EXPECT_NEAR(probed.seconds, lengths[index], 0.15);
        ASSERT_TRUE(artifact.durationSeconds);
        // The stored duration is held against the one ffprobe reads from the file, more closely
        // than against the requested length, as both describe the same file.
        EXPECT_NEAR(*artifact.durationSeconds, probed.seconds, 0.1);
    }
    // The second recording's time includes the pause: 3 s of sound plus 3 s of pause, not just the
    // 3 s recorded before it.
    EXPECT_EQ(*meeting->audio[1].recordedAt, capture.startedAt + 6.0);

    EXPECT_EQ(meeting->captureMode, MeetingCaptureMode::otherDevice);
    EXPECT_EQ(meeting->state, Meeting::State::ready);
    EXPECT_EQ(meeting->startedAt, capture.startedAt);
    EXPECT_EQ(meeting->endedAt, capture.startedAt + 8.0);
    // The device's default title, in the capture's own zone (15:04:05 in Berlin).
    EXPECT_EQ(meeting->title.rfind("Phone · ", 0), 0u) << meeting->title;
    // The capture's 15:04:05 is written on the 12-hour clock because the services' locale is
    // en_US. Searching for the time leaves the rest of the title open.
    EXPECT_NE(meeting->title.find("3:04:05"), std::string::npos) << meeting->title;
    ASSERT_TRUE(meeting->recorderCapture);
    EXPECT_EQ(meeting->recorderCapture->captureID, capture.id);
    EXPECT_EQ(meeting->recorderCapture->deviceName, "Test recorder");
    EXPECT_EQ(meeting->recorderCapture->deviceKind, "iphone");
    // A SHA-256 digest is 32 bytes, which makes 64 hexadecimal characters.
    EXPECT_EQ(meeting->recorderCapture->payloadSHA256.size(), 64u);
    // Unset here because the capture brings its own timings; the NoTimingsAndAPause case below
    // covers the estimated ones.
    EXPECT_FALSE(meeting->recorderCapture->timingEstimated.has_value());

    ASSERT_EQ(meeting->momentMarkers.size(), 1u);
    EXPECT_EQ(meeting->momentMarkers[0].label, "Decision");
    EXPECT_EQ(meeting->momentMarkers[0].meetingSeconds, 2.0);
    EXPECT_EQ(meeting->momentMarkers[0].createdAt, capture.startedAt + 2.0);

    ASSERT_EQ(meeting->attachments.size(), 1u);
    const MeetingAttachment& photo = meeting->attachments[0];
    EXPECT_EQ(photo.displayName, "Photo 00:01.jpg");
    EXPECT_EQ(photo.caption, "Whiteboard");
    EXPECT_EQ(photo.captureMomentSeconds, 1.0);
    ASSERT_TRUE(photo.audioMoment);
    // The photo was taken at 1.0 s, inside the first segment's 0 to 3 s, so it points to the first
    // recording.
    EXPECT_EQ(photo.audioMoment->audioArtifactID, meeting->audio[0].id);
    // The photo is compared byte for byte with the one in the bundle: importing must not encode it
    // anew.
    EXPECT_EQ(test::readFile(folder / photo.relativePath),
              test::readFile(bundle.photoURL((*bundle.readSidecar()->photos)[0])));

    ASSERT_TRUE(meeting->consent);
    EXPECT_EQ(meeting->consent->status, ConsentRecord::Status::verbalConsent);

    ASSERT_EQ(meeting->captureRuns.size(), 1u);
    const CaptureTimeline& timeline = *meeting->captureRuns[0].timeline;
    EXPECT_EQ(timeline.sessionSeconds, 8.0);
    ASSERT_EQ(timeline.segments.size(), 2u);
    EXPECT_EQ(timeline.segments[0].index, 0);
    EXPECT_EQ(timeline.segments[1].startSeconds, 6.0);
    // One pause gives two events, the pause itself and one at 6.0 s, where recording goes on.
    ASSERT_EQ(timeline.events.size(), 2u);
    EXPECT_EQ(timeline.events[0].kind, CaptureTimeline::Event::Kind::paused);
    EXPECT_EQ(timeline.events[1].startSeconds, 6.0);

    // Nothing but the meeting's own files, and the meeting as the library reads it back.
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"attachments", "meeting.json", "recorder-0001.m4a", "recorder-0002.m4a"}));
    EXPECT_EQ(ledger().captureImports.count(capture.id.text()), 1u);
    EXPECT_EQ(calendar.asked.size(), 1u);
    // The calendar is asked once, for a range that begins 86,400 s, one day, before the capture.
    EXPECT_EQ(calendar.asked[0].first, capture.startedAt + -86'400.0);
    // Opens the library again to see what was really saved. The meeting is looked up anew
    // afterwards, as the `meeting` pointer belongs to the store from before.
    open();
    waitForLoad();
    ASSERT_NE(store->meeting(id), nullptr);
    EXPECT_EQ(store->meeting(id)->attachments.size(), 1u);
    EXPECT_EQ(store->meeting(id)->audio.size(), 2u);
}

// A capture the person asked for opens its meeting; one that arrived on its own leaves the
// meeting being read open.
TEST_F(CaptureImporterTest, OnlyACaptureThePersonAskedForOpensItsMeeting) {
    for (const ImportStart start : {ImportStart::person, ImportStart::arrival}) {
        const bool asked = start == ImportStart::person;
        SCOPED_TRACE(asked ? "asked for" : "arrived");
        // Each round makes and selects a meeting of its own, so the second starts from a known
        // selection and not from what the first one opened. This local name hides the fixture's
        // open() inside the loop.
        const UUID open = store->create(MeetingCaptureMode::thisComputer).id;
        store->select(open);
        test::CaptureShape capture;
        capture.segments = {2.0};
        const CaptureBundle bundle = maker.make(posix, scratch / (asked ? "asked" : "arrived"), capture);
        // Both rounds come the same way, Via::device, so the start alone decides whether the
        // selection moves.
        const Outcome done = run(bundle.directory(), ImportLedger::Via::device, start);
        ASSERT_EQ(done.kind, Outcome::Kind::imported) << done.failure;
        // The selection is optional, so the open meeting's id is wrapped to give both branches the
        // same type.
        EXPECT_EQ(store->selectedID().get(), asked ? done.meetingID : std::optional(open));
    }
}

TEST_F(CaptureImporterTest, TheSameCaptureAgainIsADuplicateAndAnotherVersionIsRefused) {
    test::CaptureShape capture;
    capture.segments = {2.0};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);
    const Outcome first = run(bundle.directory());
    ASSERT_EQ(first.kind, Outcome::Kind::imported) << first.failure;
    // Kept for comparison: importing the duplicate must leave the ledger exactly as it was,
    // without noting the second way of delivery.
    const ImportLedger recorded = ledger();

    // The same capture packed as an archive, delivered another way.
    const fs::path archive = scratch / "again.noltcapture";
    maker.zip(bundle, archive);
    const Outcome again = run(archive, ImportLedger::Via::device);
    // The outcome carries the first import's meeting id, so the person can be led to the meeting
    // that is already there.
    EXPECT_EQ(again, Outcome::duplicate(*first.meetingID));
    EXPECT_EQ(meetingFolders().size(), 1u);
    // The ledger is compared whole, so a changed entry is noticed as well as an added one.
    EXPECT_EQ(ledger(), recorded);

    // Other words under the same capture id: neither merged nor hidden as a duplicate.
    test::CaptureShape changed = capture;
    // The copy keeps the capture id and only the words differ, so the two share an identity but
    // not their content. That is what separates a refusal from a duplicate.
    changed.words = "A different recording entirely.";
    const CaptureBundle other = maker.make(posix, scratch / "other", changed);
    const Outcome refused = run(other.directory());
    EXPECT_EQ(refused, Outcome::failed("A different version of this recording is already on this computer."));
    EXPECT_EQ(meetingFolders().size(), 1u);
    // The store is checked beside the folders, since a meeting could be listed in memory without
    // having been written, or the other way round.
    EXPECT_EQ(store->meetings().get().size(), 1u);
}

TEST_F(CaptureImporterTest, AMeetingOnlyTheLedgerNamedIsGoneSoTheCaptureIsImportedAgain) {
    test::CaptureShape capture;
    capture.segments = {2.0};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);
    ImportLedger stale;
    // The entry names a meeting that is not in this library, and its hash "x" cannot match the
    // capture. Were the entry believed, the import would end as a duplicate or as another version;
    // the missing meeting has to outweigh it.
    stale.captureImports[capture.id.text()] = JSONValue(
        JSONValue::Object{{"meetingID", JSONValue(UUID::random().text())}, {"payloadSHA256", JSONValue("x")}});
    ASSERT_TRUE(stale.save(root / "local" / "import-ledger.json", posix));
    EXPECT_EQ(run(bundle.directory()).kind, Outcome::Kind::imported);
}

// The library's files are read, made, renamed and flushed on the pool: a flush waits for the
// disk, and the loop is the window's, which must not wait with it.
TEST_F(CaptureImporterTest, ReadsAndWritesTheLibrarysFilesOffTheLoop) {
    test::HookedFileSystem hooked(posix);
    std::mutex mutex;
    std::vector<std::string> onLoop;
    std::size_t offLoop = 0;
    // run() drives the loop on the test's own thread, so file work seen on this thread was done on
    // the loop.
    const std::thread::id loopThread = std::this_thread::get_id();
    auto note = [&](const std::string& what, const fs::path& path) {
        // Only paths that begin with the library's root count; reading the incoming capture or
        // using temporary files is not what is measured.
        if (path.string().rfind(root.string(), 0) != 0) return;
        // The hooks are called from pool threads as well, so the list and the counter share one
        // lock.
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() == loopThread) {
            onLoop.push_back(what + " " + path.filename().string());
        } else {
            ++offLoop;
        }
    };
    // The hooks cover reading, opening, creating, renaming and flushing. They are set before the
    // importer is built, so its first access is seen too.
    hooked.afterOpenForReading = [&](const fs::path& path) { note("read", path); };
    hooked.afterOpenFolder = [&](const fs::path& path) { note("open folder", path); };
    hooked.beforeCreateFolder = [&](const fs::path& path) { note("create", path); };
    hooked.beforeRenameNoReplace = [&](const fs::path& from, const fs::path&) { note("rename", from); };
    hooked.beforeRename = [&](const fs::path& from, const fs::path&) { note("rename", from); };
    hooked.beforeSyncFolder = [&](const fs::path& path) { note("flush", path); };
    // Replaces the importer from SetUp(), which works on posix directly. The bundle below is still
    // made through posix, so making it is not counted.
    importer = std::make_unique<CaptureImporter>(servicesOver(hooked));
    test::CaptureShape capture;
    capture.segments = {2.0, 2.0};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);

    ASSERT_EQ(run(bundle.directory()).kind, Outcome::Kind::imported);
    // Compared with an empty list instead of asking for empty(), so that a failure prints which
    // operations ran on the loop.
    EXPECT_EQ(onLoop, std::vector<std::string>{});
    // The meeting folder, both recordings and the ledger were seen.
    EXPECT_GE(offLoop, 5u);
}

// The library's meetings folder on a mount of the test's own (private-mounts.sh gives it a user
// and mount namespace): a read-only bind mount, or a small memory file system filled up.
class CaptureImporterStorage : public CaptureImporterTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here, so outside the private namespace no library is opened and
        // the test's body does not run.
        if (!std::getenv("NOLT_TEST_PRIVATE_MOUNTS")) GTEST_SKIP() << "runs under private-mounts.sh only";
        CaptureImporterTest::SetUp();
        // A mount needs an existing folder to go on, and the tests mount before their import could
        // make it.
        fs::create_directories(meetings);
    }
    void TearDown() override {
        // Unmounting comes before the rest of the cleanup, which could not clear a folder that is
        // read-only. The lazy option detaches the mount even while something still uses it, and a
        // failure is ignored because the test is already over.
        if (mounted) (void)std::system(("umount -l '" + meetings.string() + "'").c_str());
        CaptureImporterTest::TearDown();
    }
    void mount(const std::string& commands) {
        // ASSERT leaves only this helper, so `mounted` becomes true only after the commands
        // succeeded and TearDown() knows whether there is something to unmount.
        ASSERT_EQ(std::system(commands.c_str()), 0) << commands;
        mounted = true;
    }

    fs::path meetings = root / "meetings";
    bool mounted = false;
};

TEST_F(CaptureImporterStorage, AReadOnlyLibraryIsAPermissionProblemAndIsLogged) {
    test::CaptureShape capture;
    capture.segments = {2.0};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);
    const std::string folder = "'" + meetings.string() + "'";
    // Binding the folder onto itself makes it a mount of its own, which the second step can turn
    // read-only without touching the rest of the disk. Permission bits would not do, as root can
    // write past them.
    mount("mount --bind " + folder + " " + folder + " && mount -o remount,bind,ro " + folder);
    EXPECT_EQ(
        run(bundle.directory()),
        Outcome::failed("Nolt can't write to your library folder. Check the folder's permissions and try again."));
    const std::vector<std::string> failed = events("save.failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("\"reason\":\"noPermission\""), std::string::npos) << failed[0];
    EXPECT_NE(failed[0].find("\"kind\":\"import\""), std::string::npos) << failed[0];
    // A read-only library must not be logged as a lack of space: the two call for different help.
    EXPECT_TRUE(events("disk.low").empty());
    EXPECT_TRUE(store->meetings().get().empty());
    // The ledger lies outside the mounted folder and could still be written, so this shows that a
    // failed import is not entered as done.
    EXPECT_TRUE(ledger().captureImports.empty());
}

TEST_F(CaptureImporterStorage, AFullLibraryDiskIsToldAsAFullDiskAndLeavesNothing) {
    test::CaptureShape capture;
    capture.segments = {3.0};
    const CaptureBundle bundle = maker.make(posix, incoming, capture);
    // Mounted after the bundle is made, and over the meetings folder only, so the capture and the
    // ledger keep a disk with room.
    mount("mount -t tmpfs -o size=64k nolt-full '" + meetings.string() + "'");
    // Fill it up, as a disk that is full is.
    {
        std::FILE* filler = std::fopen((meetings / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4'096, 'f');
        // Flushing after each block matters: fwrite may only fill its buffer and report success on
        // a full disk. The loop ends at the first short write or failed flush, after sixteen
        // blocks of 4 KiB at most.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    EXPECT_EQ(run(bundle.directory()),
              Outcome::failed(
                  "Not enough free space on the disk holding your Nolt library. Free some space and import again."));
    EXPECT_EQ(events("save.failed").size(), 1u);
    const std::vector<std::string> low = events("disk.low");
    ASSERT_EQ(low.size(), 1u);
    EXPECT_NE(low[0].find("\"freeBytes\":"), std::string::npos) << low[0];
    // The filler alone is left, so whatever the import had begun in the meetings folder was
    // cleared away.
    EXPECT_EQ(namesIn(meetings), std::vector<std::string>{"filler"});
    EXPECT_TRUE(store->meetings().get().empty());
}

// One capture that the importer must refuse or title in a particular way.
struct EdgeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    std::string name;
    // Changes a default capture and runs before the bundle is made, so a case names only what sets
    // it apart.
    std::function<void(test::CaptureShape&)> shape;
    // The failure sentence; empty for an import.
    std::string failure;
    // For an import: checks of the meeting.
    std::function<void(const Meeting&, const test::CaptureShape&)> check;
    // Events the calendar holds around the capture.
    std::function<std::vector<CalendarEvent>(const test::CaptureShape&)> events;
    // Whether the capture is handed over as a zip file instead of as its folder.
    bool archive = false;
};

// The event runs from 60 s before the capture's start to 1,800 s after it, so a capture of 2 s
// lies wholly inside.
CalendarEvent eventAround(const test::CaptureShape& capture, std::string title) {
    CalendarEvent event;
    event.id = "launch-review";
    event.provider = CalendarProviderKind::localCalendar;
    event.accountID = "eventKit:mac";
    event.calendarID = "work";
    event.title = std::move(title);
    event.start = capture.startedAt + -60.0;
    event.end = capture.startedAt + 1'800.0;
    return event;
}

// The sentence comes from the importer itself, so the case checks which segment is named and not
// the wording. The number counts from 1, as corruptSegment does.
std::string unreadable(int n) { return CaptureImporter::unreadableSegmentText(static_cast<std::size_t>(n)); }
const std::string invalidPhoto =
    "A photo could not be verified. Keep each image under 4 MB and each recording under 64 photos. Your audio is kept.";

class CaptureImporterEdges : public CaptureImporterTest, public ::testing::WithParamInterface<EdgeCase> {};

// Takes a case through making, importing and checking. A case with a failure text must leave no
// meeting and no ledger entry; one without must import and then pass its own check.
TEST_P(CaptureImporterEdges, ImportsOrRefusesWithoutLeavingAnythingBehind) {
    test::CaptureShape capture;
    GetParam().shape(capture);
    // Most cases give no events, and calling an empty std::function would throw.
    if (GetParam().events) calendar.events = GetParam().events(capture);
    const CaptureBundle bundle = maker.make(posix, incoming, capture);
    fs::path url = bundle.directory();
    if (GetParam().archive) {
        url = scratch / "capture.zip";
        maker.zip(bundle, url);
    }
    const Outcome outcome = run(url);
    // Nothing unpacked is left in the temporary folder.
    EXPECT_EQ(namesIn(temporary), std::vector<std::string>{});
    if (!GetParam().failure.empty()) {
        EXPECT_EQ(outcome, Outcome::failed(GetParam().failure));
        // The check is on the disk, so even an empty meeting folder left by a refused import fails
        // it.
        EXPECT_TRUE(meetingFolders().empty());
        EXPECT_TRUE(ledger().captureImports.empty());
        return;
    }
    ASSERT_EQ(outcome.kind, Outcome::Kind::imported) << outcome.failure;
    // A case without a failure text therefore has to bring a check.
    GetParam().check(*store->meeting(*outcome.meetingID), capture);
}

INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureImporterEdges,
    ::testing::Values(EdgeCase{.name = "ACorruptSegment",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       // The bad segment stands between two good ones. One
                                       // unreadable segment refuses the whole capture, and nothing
                                       // of the good ones may stay behind.
                                       capture.segments = {2.0, 2.0, 2.0}, capture.corruptSegment = 2;
                                   },
                               .failure = unreadable(2)},
                      EdgeCase{.name = "APhotoThatIsNoImage",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       // The photo is listed like a real one but its content is no
                                       // image, so it has to be found by looking into the file.
                                       capture.photos = {
                                           {.at = 0.5, .kind = test::CapturePhotoShape::Kind::notAnImage}};
                                   },
                               .failure = invalidPhoto},
                      EdgeCase{.name = "AnOversizePhoto",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       // A photo that is too large gives the same sentence as one
                                       // that is no image, as the text covers both.
                                       capture.photos = {{.at = 0.5, .kind = test::CapturePhotoShape::Kind::oversize}};
                                   },
                               .failure = invalidPhoto},
                      EdgeCase{.name = "NoTimingsAndAPause",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       capture.segments = {2.0, 1.0};
                                       capture.pauses = {{2.0, 5.0}};
                                       // Without timings the importer has to work the starts out:
                                       // the first segment lasts 2 s and the pause ends at 5.0, so
                                       // the second starts at 5.0 and not at 2.0.
                                       capture.timings = false;
                                   },
                               .check =
                                   [](const Meeting& meeting, const test::CaptureShape&) {
                                       // Compared with true because the field is optional: an
                                       // unset value fails here as well as false.
                                       EXPECT_EQ(meeting.recorderCapture->timingEstimated, true);
                                       const CaptureTimeline& timeline = *meeting.captureRuns[0].timeline;
                                       EXPECT_EQ(timeline.segments[0].startSeconds, 0.0);
                                       EXPECT_EQ(timeline.segments[1].startSeconds, 5.0);
                                   }},
                      EdgeCase{.name = "ACalendarEventTitlesTheCapture",
                               .shape = [](test::CaptureShape& capture) { capture.segments = {2.0}; },
                               .check =
                                   [](const Meeting& meeting, const test::CaptureShape&) {
                                       // The capture has no title of its own, so the event's
                                       // replaces the default one built from the device and the
                                       // time.
                                       EXPECT_EQ(meeting.title, "Launch review");
                                       ASSERT_TRUE(meeting.calendarEvent);
                                   },
                               .events =
                                   [](const test::CaptureShape& capture) {
                                       return std::vector{eventAround(capture, "Launch review")};
                                   }},
                      EdgeCase{.name = "ThePhonesTitleWinsOverTheCalendar",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       capture.segments = {2.0};
                                       capture.title = "Standup with Ada";
                                   },
                               .check =
                                   [](const Meeting& meeting, const test::CaptureShape&) {
                                       EXPECT_EQ(meeting.title, "Standup with Ada");
                                       // The event is still attached although it lost the title:
                                       // the two are decided separately.
                                       EXPECT_TRUE(meeting.calendarEvent);
                                   },
                               .events =
                                   [](const test::CaptureShape& capture) {
                                       return std::vector{eventAround(capture, "Launch review")};
                                   }},
                      EdgeCase{.name = "AWatchCaptureFromAnArchive",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       capture.segments = {1.5};
                                       capture.deviceKind = CaptureSidecar::DeviceKind::watch;
                                       // The marker shows that a capture's details come through
                                       // the archive, not just its sound.
                                       capture.markers = {{0.5, "Action"}};
                                   },
                               .check =
                                   [](const Meeting& meeting, const test::CaptureShape&) {
                                       EXPECT_EQ(meeting.recorderCapture->deviceKind, "watch");
                                       // Only the beginning is compared, since the rest of the
                                       // default title depends on the capture's time.
                                       EXPECT_EQ(meeting.title.rfind("Watch · ", 0), 0u) << meeting.title;
                                       EXPECT_EQ(meeting.momentMarkers.size(), 1u);
                                   },
                               .archive = true},
                      EdgeCase{.name = "TwoPhotosInTheirOrder",
                               .shape =
                                   [](test::CaptureShape& capture) {
                                       capture.segments = {2.0};
                                       // The recording is 2 s long, so 1.5 falls inside it and 2.5
                                       // after its end. A photo outside the sound is still
                                       // imported.
                                       capture.photos = {{.at = 1.5}, {.at = 2.5}};
                                   },
                               .check =
                                   [](const Meeting& meeting, const test::CaptureShape&) {
                                       ASSERT_EQ(meeting.attachments.size(), 2u);
                                       // Names cut the moment down to whole seconds: 1.5 gives
                                       // 00:01 and 2.5 gives 00:02, where rounding 1.5 up would
                                       // give 00:02.
                                       EXPECT_EQ(meeting.attachments[0].displayName, "Photo 00:01.jpg");
                                       EXPECT_EQ(meeting.attachments[1].displayName, "Photo 00:02.jpg");
                                       // No saved segment holds the second moment.
                                       EXPECT_FALSE(meeting.attachments[1].audioMoment);
                                   }}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nolt

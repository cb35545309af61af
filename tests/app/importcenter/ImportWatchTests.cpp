// The watched folder on a real folder, driven poll by poll at chosen times: recordings saved
// after watching began are imported once they have kept their size and date for 5 s, a
// recording still being written waits, one that was there before is left to "Import recordings
// already in this folder", a folder that cannot be read says so, and the switch and folder are
// kept in "local/import-preferences.json".
#include <filesystem>

#include "app/pipeline/AppModelFixture.h"
#include "ImportMediaFixtures.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

namespace fs = std::filesystem;
using Status = ImportCenter::Job::Status;

class ImportWatchTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        fs::create_directories(folder);
    }
    // A poll at `seconds` after the watch began.
    void pollAt(double seconds) {
        run(imports->pollWatchedFolder(Timestamp(start.secondsSinceReferenceDate() + seconds)));
    }
    std::size_t importedMeetings() {
        return std::ranges::count_if(store->meetings().get(), [](const Meeting& m) { return !m.audio.empty(); });
    }
    const std::vector<ImportCenter::Job>& jobs() { return imports->jobs().get(); }

    fs::path folder = scratch / "Recordings";
    // Before every file the test writes, so none counts as older than the baseline.
    Timestamp start = Timestamp::fromUnixSeconds(1'000'000'000);
};

TEST_F(ImportWatchTest, ARecordingSavedThereIsImportedOnceItHasSettled) {
    imports->setWatchedFolder(folder, start);
    copyMedia(MediaKind::wave, folder / "Standup.wav");
    pollAt(0);
    pollAt(3);
    EXPECT_EQ(importedMeetings(), 0u);
    pollAt(6);
    ASSERT_EQ(importedMeetings(), 1u);
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].status, Status::imported);
    EXPECT_EQ(jobs()[0].via, ImportLedger::Via::watchedFolder);
    // Seen again, it is not imported twice.
    pollAt(9);
    pollAt(15);
    EXPECT_EQ(importedMeetings(), 1u);
}

// The meeting being read stays open, and with none open none is opened: the new meeting is an
// arrival of the list until the person opens it.
TEST_F(ImportWatchTest, AnImportLeavesTheOpenMeetingOpenAndIsAnArrivalUntilOpened) {
    for (const bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "a meeting open" : "none open");
        const std::optional<UUID> open =
            reading ? std::optional(store->create(MeetingCaptureMode::thisComputer).id) : std::nullopt;
        store->select(open);
        imports->setWatchedFolder(folder, start);
        // Another recording the second time, which is no duplicate of the first.
        const fs::path file = folder / (reading ? "Standup.wav" : "Retro.mp3");
        copyMedia(reading ? MediaKind::wave : MediaKind::mp3, file);
        pollAt(0);
        pollAt(6);
        const auto arrived = std::ranges::find(store->meetings().get(), file.stem().string(), &Meeting::title);
        ASSERT_NE(arrived, store->meetings().get().end());
        EXPECT_EQ(store->selectedID().get(), open);
        EXPECT_EQ(imports->arrivals().get(), (ImportArrivals{{arrived->id, ImportLedger::Via::watchedFolder}}));

        store->select(arrived->id);
        EXPECT_TRUE(imports->arrivals().get().empty());
        fs::remove(file);
        start = Timestamp(start.secondsSinceReferenceDate() + 100);
    }
}

TEST_F(ImportWatchTest, ARecordingStillBeingWrittenWaitsUntilItStopsChanging) {
    imports->setWatchedFolder(folder, start);
    const fs::path file = folder / "Growing.wav";
    copyMedia(MediaKind::wave, file);
    const std::string bytes = readFile(file);
    writeFile(file, bytes.substr(0, bytes.size() / 2));
    pollAt(0);
    pollAt(3);
    writeFile(file, bytes);
    pollAt(6);
    EXPECT_EQ(importedMeetings(), 0u);
    pollAt(9);
    EXPECT_EQ(importedMeetings(), 0u);
    pollAt(12);
    EXPECT_EQ(importedMeetings(), 1u);
}

TEST_F(ImportWatchTest, AZoomRecordingFolderSavedThereIsOneMeetingOfItsParticipants) {
    imports->setWatchedFolder(folder, start);
    const fs::path zoom = folder / "2024-01-02 10.15.30 Weekly sync 98765432101";
    fs::create_directories(zoom / "Audio Record");
    copyMedia(MediaKind::wave, zoom / "Audio Record" / "audioAnn21.wav");
    copyMedia(MediaKind::mp3, zoom / "Audio Record" / "audioBo12.mp3");
    pollAt(0);
    pollAt(6);
    ASSERT_EQ(importedMeetings(), 1u);
    const Meeting& imported =
        *std::ranges::find_if(store->meetings().get(), [](const Meeting& m) { return !m.audio.empty(); });
    EXPECT_EQ(imported.title, "Weekly sync");
    EXPECT_EQ(imported.audio.size(), 2u);
    EXPECT_TRUE(imports->isKnownImport(zoom));
    // Seen again, the folder is not imported twice.
    pollAt(9);
    pollAt(15);
    EXPECT_EQ(importedMeetings(), 1u);
    EXPECT_FALSE(imports->isKnownImport(folder));
}

TEST_F(ImportWatchTest, RecordingsAlreadyThereAreImportedOnlyWhenAsked) {
    copyMedia(MediaKind::wave, folder / "Old.wav");
    writeFile(folder / "Old.srt", "1\n00:00:00,000 --> 00:00:01,000\nhello there\n");
    // The baseline after the file arrived.
    const Timestamp later = Timestamp::fromUnixSeconds(4'000'000'000);
    imports->setWatchedFolder(folder, later);
    run(imports->pollWatchedFolder(later));
    run(imports->pollWatchedFolder(Timestamp(later.secondsSinceReferenceDate() + 10)));
    EXPECT_EQ(importedMeetings(), 0u);
    run(imports->importExistingWatchedFiles());
    EXPECT_EQ(importedMeetings(), 1u);
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].status, Status::imported);
    // The person asked: the meeting opens and is no arrival.
    EXPECT_EQ(store->selectedID().get(), jobs()[0].meetingID);
    EXPECT_TRUE(imports->arrivals().get().empty());
    // Asked again, the file imported before leaves no trace.
    imports->dismissFinished();
    run(imports->importExistingWatchedFiles());
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(importedMeetings(), 1u);
}

TEST_F(ImportWatchTest, AFolderThatIsGoneIsSaidAndTheMessageClearsWhenItIsBack) {
    imports->setWatchedFolder(folder, start);
    fs::rename(folder, scratch / "moved");
    pollAt(0);
    ASSERT_TRUE(imports->watchError().get());
    EXPECT_EQ(
        *imports->watchError().get(),
        "Nolt can't read the watched folder \u2068Recordings\u2069. Check that it still exists and that you may open it in "
        "the file manager.");
    fs::rename(scratch / "moved", folder);
    pollAt(3);
    EXPECT_EQ(imports->watchError().get(), std::nullopt);
}

TEST_F(ImportWatchTest, WatchingOffTakesNothingAndOnAgainMovesTheBaseline) {
    imports->setWatchedFolder(folder, start);
    imports->setWatching(false, start);
    copyMedia(MediaKind::wave, folder / "Standup.wav");
    pollAt(0);
    pollAt(6);
    EXPECT_EQ(importedMeetings(), 0u);
    const Timestamp later = Timestamp::fromUnixSeconds(4'000'000'000);
    imports->setWatching(true, later);
    run(imports->pollWatchedFolder(later));
    run(imports->pollWatchedFolder(Timestamp(later.secondsSinceReferenceDate() + 10)));
    EXPECT_EQ(importedMeetings(), 0u);
}

TEST_F(ImportWatchTest, ThePreferencesAreKeptInTheLibraryAndADamagedFileReadsAsAllOff) {
    const fs::path file = root / "local" / "import-preferences.json";
    imports->setWatchedFolder(folder, Timestamp(100));
    imports->setProcessAfterImport(true);
    ImportPreferences stored = ImportPreferences::load(file, services.files);
    EXPECT_EQ(stored, (ImportPreferences{.watchEnabled = true,
                                         .watchedFolderPath = folder.lexically_normal().string(),
                                         .watchBaseline = Timestamp(100),
                                         .processAfterImport = true}));
    std::string escaped;
    for (char c : folder.lexically_normal().string()) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    EXPECT_EQ(readFile(file), "{\"watchEnabled\":true,\"watchedFolderPath\":\"" + escaped +
                                  "\",\"watchBaseline\":100,\"processAfterImport\":true}");
    writeFile(file, "{\"watchEnabled\":true,\"extra\":1}");
    EXPECT_EQ(ImportPreferences::load(file, services.files), ImportPreferences{});
    writeFile(file, "{\"watchEnabled\":true,\"processAfterImport\":false,\"extra\":1}");
    EXPECT_EQ(ImportPreferences::load(file, services.files), ImportPreferences{.watchEnabled = true});
}

}  // namespace
}  // namespace nolt::test

/*
 * Measures a library folder built on the real disk, then checks how free space turns into
 * recording time and warnings. The storage tests share a fixture whose files have distinct sizes,
 * so a wrong total points to the file that was put in the wrong class. The recording space tests
 * work from tables of byte counts and error numbers, the last of them through a file system that
 * reports chosen failures.
 */
#include <gtest/gtest.h>

#include "app/store/LibraryStorage.h"
#include "app/store/RecordingSpace.h"
#include "app/store/StoreFixtures.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/AudioRetentionOverride.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace nolt::test {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, std::size_t bytes) {
    fs::create_directories(file.parent_path());
    writeFile(file, std::string(bytes, 'x'));
}

// The files hold only filler, meeting.json included, so what counts as registered comes from the
// Meeting object passed to measure and not from the disk.
struct StorageFixture : ::testing::Test {
    TemporaryDirectory folder;
    fs::path root = folder / "Nolt";
    PosixFileSystem files;
    Meeting meeting = meetingTitled("Measured", 5);

    void SetUp() override {
        const fs::path own = root / "meetings" / meeting.id.text();
        put(own / "meeting.json", 100);
        put(own / "meeting.backup.json", 50);
        put(own / "audio" / "call.flac", 1000);  // registered: a recording whatever its extension
        put(own / "stray.wav", 200);             // unregistered, but a recording by extension
        put(own / "LOUD.M4A", 300);
        // Adds nothing to the bytes but still counts as an audio file.
        put(own / "empty.m4a", 0);
        put(own / "attachments" / "photo.png", 400);  // unregistered, in attachments/
        put(own / "docs" / "plan.pdf", 500);          // registered elsewhere
        put(own / ".hidden", 7);
        AudioArtifact recording;
        // Relative to the meeting's own folder, as is the attachment's path below.
        recording.relativePath = "audio/call.flac";
        meeting.audio.push_back(recording);
        MeetingAttachment attachment;
        attachment.relativePath = "docs/plan.pdf";
        meeting.attachments.push_back(attachment);

        // Its folder is under meetings/, but with no Meeting passed for it, its 60 bytes go to the
        // library's other bytes and it gets no entry of its own.
        put(root / "meetings" / UUID::random().text() / "meeting.json", 60);  // a meeting not given
        // Left out of the library's other bytes: the expected 130 has no room for these 9000.
        put(root / "models" / "model.bin", 9000);
        put(root / "local" / "device-settings.json", 40);
        put(root / "settings.json", 30);
        // Links are neither counted nor entered.
        put(folder / "outside" / "big.bin", 100000);
        // The link has a recording's extension, so following it would add 100000 bytes and a fifth
        // file to the audio.
        fs::create_symlink(folder / "outside" / "big.bin", own / "linked.wav");
        fs::create_directory_symlink(folder / "outside", root / "linked-folder");
    }
};

TEST_F(StorageFixture, filesOfEachMeetingAreClassifiedAndTheRestIsLibraryOther) {
    const LibraryUsage usage = LibraryStorage::measure(files, root, MeetingList::of({meeting}));
    ASSERT_EQ(usage.meetings.size(), 1u);
    const LibraryUsage::MeetingUsage& measured = usage.meetings[0];
    EXPECT_EQ(measured.id, meeting.id);
    EXPECT_EQ(measured.title, "Measured");
    EXPECT_EQ(measured.audioBytes, 1000 + 200 + 300);
    // call.flac, stray.wav, LOUD.M4A and the empty empty.m4a; the extension is matched whatever
    // its case.
    EXPECT_EQ(measured.audioFiles, 4);
    EXPECT_EQ(measured.attachmentBytes, 400 + 500);
    EXPECT_EQ(measured.otherBytes, 100 + 50 + 7);
    EXPECT_FALSE(measured.keepsAudioForever);
    EXPECT_EQ(usage.libraryOtherBytes, 60 + 40 + 30);
    ASSERT_TRUE(usage.freeBytes.has_value());
    // The figure comes from the real volume under the temporary folder, so no exact value can be
    // expected.
    EXPECT_GT(*usage.freeBytes, 0);
}

TEST_F(StorageFixture, measuringInTheBackgroundGivesTheSameFigures) {
    // Set here so that the flag is seen as true too; the test above expects false without an
    // override.
    meeting.audioRetentionOverride = AudioRetentionOverride::keepForever;
    ManualLoop loop;
    ThreadPool pool(1, "app.nolt.Nolt.test-measure");
    TaskScope scope(loop);
    std::optional<LibraryUsage> measured;
    scope.spawn(
        storeResult(LibraryStorage::measureInBackground(pool, files, root, MeetingList::of({meeting})), measured));
    // The loop has to be run for the result to arrive. If it doesn't in time, the assertion ends
    // the test before the empty optional is read.
    ASSERT_TRUE(loop.runUntil([&] { return measured.has_value(); }, 30));
    LibraryUsage expected = LibraryStorage::measure(files, root, MeetingList::of({meeting}));
    EXPECT_TRUE(measured->meetings.at(0).keepsAudioForever);
    expected.freeBytes = measured->freeBytes = 0;  // the volume may change in between
    EXPECT_EQ(*measured, expected);
}

TEST_F(StorageFixture, freeSpaceOfAFolderNotMadeYetIsItsNearestParents) {
    // Only the presence of a figure is checked, since none of the three folders in the path
    // exists.
    EXPECT_EQ(LibraryStorage::freeBytes(files, folder / "not" / "made" / "yet").has_value(), true);
    EXPECT_TRUE(LibraryStorage::files(files, folder / "missing").empty());
}

TEST(RecordingSpace, estimatesAndSentences) {
    using RecordingSpace::Level;
    // The rows fit 500,000,000 bytes held back and 2,000,000 bytes a minute, rounded down:
    // 530,000,000 leaves 30,000,000, so 15 minutes, and one byte less gives 14. Below the
    // held-back amount the answer is 0, not negative. Rows sit on both sides of each level's edge:
    // critical under 15 minutes, low from 15, ok from 120.
    const struct {
        std::int64_t freeBytes;
        std::int64_t minutes;
        Level level;
        std::optional<std::string> message;
        // Where the sentence sends the person.
        std::optional<AppPlace> place = std::nullopt;
    } cases[] = {
        {0, 0, Level::critical,
         "Disk almost full: about 0 minutes of recording left. Stop soon or free space now; Nolt keeps what is "
         "already saved."},
        {500'000'000, 0, Level::critical,
         "Disk almost full: about 0 minutes of recording left. Stop soon or free space now; Nolt keeps what is "
         "already saved."},
        {529'999'999, 14, Level::critical,
         "Disk almost full: about 14 minutes of recording left. Stop soon or free space now; Nolt keeps what is "
         "already saved."},
        {530'000'000, 15, Level::low,
         "Disk space is low: about 15 minutes of recording left. Free space or delete old audio in Settings → "
         "Storage.",
         AppPlace::storageSettings},
        {739'999'999, 119, Level::low,
         "Disk space is low: about 1 hour of recording left. Free space or delete old audio in Settings → Storage.",
         AppPlace::storageSettings},
        {740'000'000, 120, Level::ok, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        const RecordingSpace::Estimate estimate = RecordingSpace::estimate(c.freeBytes);
        EXPECT_EQ(estimate.minutesRemaining, c.minutes);
        EXPECT_EQ(estimate.level, c.level);
        EXPECT_EQ(estimate.message(), c.message);
        EXPECT_EQ(estimate.place(), c.place);
    }
    // Units are rounded down, and hours run until two full days: 2879 minutes is 47 hours, 2880 is
    // 2 days, and 4319 is still 2 days.
    const struct {
        std::int64_t minutes;
        const char* text;
    } described[] = {{0, "0 minutes"}, {1, "1 minute"},    {59, "59 minutes"}, {60, "1 hour"},   {119, "1 hour"},
                     {120, "2 hours"}, {2879, "47 hours"}, {2880, "2 days"},   {4319, "2 days"}, {8640, "6 days"}};
    for (const auto& d : described) EXPECT_EQ(RecordingSpace::describe(d.minutes), d.text);
}

// A write error is reported ahead of the free space, so a read-only folder with 0 bytes free gets
// the unwritable message. ENOENT is the exception: a folder not made yet gives no warning when
// there is room.
TEST(RecordingSpace, aFolderThatCannotBeWrittenIsNotCalledAFullDisk) {
    TemporaryDirectory scratch;
    const fs::path library = scratch / "Nolt";
    const fs::path meetingFolder = library / "meetings" / "one";
    fs::create_directories(meetingFolder);
    PosixFileSystem posix;
    using Warning = RecordingSpace::Warning;
    // The flag is true for the critical and unwritable warnings and false for the low one, which
    // carries a place to go instead.
    const Warning almostFull{*RecordingSpace::Estimate{0, RecordingSpace::Level::critical}.message(), true};
    // The first case spells this text out in full, so a change to the constant's wording shows up
    // there.
    const Warning unwritable{std::string(RecordingSpace::unwritableMessage), true};
    const struct {
        const char* name;
        int errorNumber;  // of the folder's write check; 0: writable
        std::optional<std::uint64_t> freeBytes;
        std::optional<Warning> warning;
    } cases[] = {
        {"read-only volume, nothing free", EROFS, 0,
         Warning{"Nolt can't write to this meeting's folder: it is read-only or its permissions don't allow it. Nolt "
                 "keeps what is already saved. To record here, make the folder writable again: mount its drive "
                 "read-write, or give your account write permission on it.",
                 true}},
        {"no permission, space free", EACCES, 10'000'000'000, unwritable},
        {"not permitted", EPERM, 0, unwritable},
        {"writable, almost full", 0, 0, almostFull},
        {"writable, 15 minutes left", 0, 530'000'000,
         Warning{"Disk space is low: about 15 minutes of recording left. Free space or delete old audio in Settings "
                 "→ Storage.",
                 false, AppPlace::storageSettings}},
        {"writable, room enough", 0, 10'000'000'000, std::nullopt},
        {"a folder not made yet", ENOENT, 10'000'000'000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so an error set for one folder check doesn't carry over to the
        // next.
        FaultInjectingFileSystem files(posix);
        files.reportAvailableSpace(c.freeBytes);
        // The folder really exists and can be written; the error alone makes it look read-only,
        // forbidden or missing, so the test needs no special mount or account.
        if (c.errorNumber != 0) files.failOn(meetingFolder, c.errorNumber);
        EXPECT_EQ(RecordingSpace::folderWarning(files, meetingFolder, library), c.warning);
    }
}

}  // namespace
}  // namespace nolt::test

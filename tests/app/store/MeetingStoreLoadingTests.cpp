#include "StoreFixture.h"

#include "core/retention/LibraryBackup.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/MeetingReading.h"
#include "support/HeldWorkers.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace nolt {
namespace {

using Timing = MeetingStore::SaveTiming;
using MeetingStoreLoading = test::StoreFixture;

std::string withoutVersion(std::string document) {
    const std::string key = R"("schemaVersion":2,)";
    document.erase(document.find(key), key.size());
    return document;
}

TEST_F(MeetingStoreLoading, theLibraryIsReadOnTheWorkerAndPublishedNewestFirst) {
    const Meeting older = meetingAt(-3600, "Older");
    const Meeting newer = meetingAt(0, "Newer");
    writer.write(older);
    writer.write(newer);
    // Two meetings of the same minute keep the order of the listing (by folder name).
    Meeting tieA = meetingAt(-60, "Tie A");
    Meeting tieB = meetingAt(-60, "Tie B");
    if (tieB.id.text() < tieA.id.text()) std::swap(tieA.id, tieB.id);
    writer.write(tieA);
    writer.write(tieB);

    startOpening();
    EXPECT_TRUE(store->loading().get());
    EXPECT_TRUE(store->meetings().get().empty());
    waitForLoad();

    std::vector<std::string> titles;
    for (const Meeting& meeting : store->meetings().get()) titles.push_back(meeting.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Newer", "Tie A", "Tie B", "Older"}));
    EXPECT_EQ(store->selectedID().get(), newer.id);
    ASSERT_EQ(events("library.loaded").size(), 1u);
    EXPECT_NE(events("library.loaded")[0].find(R"("count":0,"meetings":4,"migrated":0,"recovered":0)"),
              std::string::npos);
}

TEST_F(MeetingStoreLoading, aNewDeviceIdentityIsKeptAndNamedByTheNextOpeningToo) {
    const std::filesystem::path identityFile = root / "local" / "device.json";
    ASSERT_FALSE(std::filesystem::exists(identityFile));
    open();
    store->finishWrites();
    const std::string kept = test::readFile(identityFile);
    EXPECT_NE(kept.find('"' + store->deviceID() + '"'), std::string::npos) << kept;
    const std::string first = store->deviceID();
    store.reset();
    open();
    EXPECT_EQ(store->deviceID(), first);
    store->finishWrites();
    EXPECT_EQ(test::readFile(identityFile), kept) << "a kept identity is not written again";
}

TEST_F(MeetingStoreLoading, theFirstListDoesNotWaitForANewIdentityToReachTheDisk) {
    // A library with its settings, made private before, whose identity is gone.
    putStoredSettings();
    put(root / "local" / "private-modes.json", R"({"schemaVersion":1})");
    const std::filesystem::path identityFile = root / "local" / "device.json";
    // Then only the identity's own write renames a file before the list: a slow one stands for
    // a busy disk.
    files.slowDown(FileOperation::rename, 5);
    startOpening();
    ASSERT_TRUE(loop.runUntil([&] { return store->listed().get(); }, 30));
    EXPECT_FALSE(std::filesystem::exists(identityFile)) << "the list waited for the identity's write";
    store->finishWrites();
    files.clearFaults();
    EXPECT_NE(test::readFile(identityFile).find('"' + store->deviceID() + '"'), std::string::npos);
}

TEST_F(MeetingStoreLoading, aLongMeetingJoinsTheListInItsPlaceAfterTheOthersAreListed) {
    const Meeting older = meetingAt(-3600, "Older");
    const Meeting middle = meetingAt(-60, "Middle");
    Meeting longest = meetingAt(0, "Long");
    longest.roughNotes = std::string(MeetingReading::kPiecewiseBytes, 'n');
    writer.write(older);
    writer.write(longest);
    writer.write(middle);
    const auto titles = [&] {
        std::vector<std::string> listed;
        for (const Meeting& meeting : store->meetings().get()) listed.push_back(meeting.title);
        return listed;
    };

    for (const bool personChooses : {false, true}) {
        // The workers are held as the list shows, so the long meeting waits to be read.
        std::unique_ptr<test::HeldWorkers> held;
        startOpening();
        Subscription holding = store->listed().observe([&](bool listed) {
            if (listed && !held) held = std::make_unique<test::HeldWorkers>(workers);
        });
        ASSERT_TRUE(loop.runUntil([&] { return store->listed().get(); }, 30));
        // Listed without the long one, still loading and choosing nothing yet.
        EXPECT_EQ(titles(), (std::vector<std::string>{"Middle", "Older"}));
        EXPECT_TRUE(store->loading().get());
        EXPECT_EQ(store->selectedID().get(), std::nullopt);
        if (personChooses) store->select(older.id);
        held->release();
        waitForLoad();

        // Then in its place, the newest, and chosen as the load's first meeting unless the person
        // chose another meanwhile.
        EXPECT_EQ(titles(), (std::vector<std::string>{"Long", "Middle", "Older"}));
        EXPECT_EQ(store->selectedID().get(), personChooses ? older.id : longest.id);
        EXPECT_EQ(store->meeting(longest.id)->roughNotes.size(), MeetingReading::kPiecewiseBytes);
        holding = Subscription();
        store.reset();
    }
    const std::vector<std::string> loads = events("library.loaded");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NE(loads[0].find(R"("meetings":3)"), std::string::npos);
}

TEST_F(MeetingStoreLoading, aVersionOneMeetingIsRewrittenInTheCurrentFormatKeepingItsCopy) {
    const Meeting old = meetingAt(0, "Old");
    const std::string legacy = withoutVersion(test::MeetingFileWriter::documentOf(old));
    writer.writeRaw(old.id, legacy);
    open();
    store->finishWrites();
    EXPECT_EQ(test::readFile(writer.meetingFolder(old.id) / "meeting.v1.json"), legacy);
    EXPECT_NE(test::readFile(meetingFile(old.id)).find(R"("schemaVersion":2)"), std::string::npos);
    EXPECT_EQ(store->meeting(old.id)->schemaVersion, 2);
    EXPECT_NE(events("library.loaded")[0].find(R"("migrated":1)"), std::string::npos);
}

TEST_F(MeetingStoreLoading, unreadableMeetingsStayOnDiskOutOfTheListEachWithANoticeNamingItsFolder) {
    std::set<std::string> folders;
    for (int i = 0; i < 3; ++i) {
        const UUID id = UUID::random();
        writer.writeRaw(id, "{not json");
        folders.insert("meetings/" + id.text());
    }
    open();
    EXPECT_TRUE(store->meetings().get().empty());
    const std::vector<std::string>& notices = store->recoveryNotices().get();
    ASSERT_EQ(notices.size(), 3u);
    std::set<std::string> named;
    for (const std::string& notice : notices) {
        EXPECT_TRUE(notice.ends_with(
            ": Nolt could not read meeting.json. The original file remains on disk; restore it from a backup."))
            << notice;
        named.insert(notice.substr(std::string_view("The meeting in ").size(), notice.find(':') - 15));
    }
    EXPECT_EQ(named, folders);
    EXPECT_EQ(store->recoveryNotice().get(), notices[0] + "\n" + notices[1] + "\n" + notices[2]);
    EXPECT_NE(events("library.loaded")[0].find(R"("count":3)"), std::string::npos);
}

TEST_F(MeetingStoreLoading, aLibraryWithNothingDamagedHasNoNotice) {
    writer.write(meetingAt(0, "Fine"));
    open();
    EXPECT_TRUE(store->recoveryNotices().get().empty());
    EXPECT_EQ(store->recoveryNotice().get(), std::nullopt);
}

TEST_F(MeetingStoreLoading, aLocalFolderThatIsASymbolicLinkIsRefusedNamingTheFolder) {
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(scratch / "elsewhere");
    std::filesystem::create_directory_symlink(scratch / "elsewhere", root / "local");
    open();
    EXPECT_EQ(
        store->storageError().get(),
        "Nolt could not create a folder because it is a symbolic link. The folder is " + (root / "local").string());
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "elsewhere"));
}

TEST_F(MeetingStoreLoading, aMeetingLeftRecordingIsRepairedWritingOnlyItsLocalState) {
    const Meeting left = meetingAt(0, "Crashed");
    writer.write(left);
    put(stateFile(left.id), R"js({"schemaVersion":2,"state":"recording"})js");
    const std::string document = test::readFile(meetingFile(left.id));
    open();
    store->finishWrites();
    EXPECT_EQ(store->meeting(left.id)->state, Meeting::State::failed);
    EXPECT_TRUE(test::readFile(stateFile(left.id)).starts_with(R"js({"schemaVersion":2,"state":"failed","error":)js"));
    EXPECT_EQ(test::readFile(meetingFile(left.id)), document);
    EXPECT_NE(events("library.loaded")[0].find(R"("recovered":1)"), std::string::npos);
}

// The meetings listed as read, for the search index's first sync: with the fingerprint their file
// had, and never one that recovery changed, an edit replaced since or two folders hold.
TEST_F(MeetingStoreLoading, theMeetingsListedAsReadComeWithTheirFilesFingerprintsUntilChanged) {
    const Meeting kept = meetingAt(0, "Kept");
    Meeting edited = meetingAt(-60, "Edited");
    const Meeting left = meetingAt(-120, "Crashed");
    for (const Meeting* meeting : {&kept, static_cast<const Meeting*>(&edited), &left}) writer.write(*meeting);
    put(stateFile(left.id), R"js({"schemaVersion":2,"state":"recording"})js");
    // Two folders holding one meeting: neither copy can be told to be the other's file.
    const Meeting twice = meetingAt(-180, "Twice");
    writer.write(twice);
    put(writer.meetingFolder(twice.id).parent_path() / "Twice copy" / "meeting.json",
        test::readFile(meetingFile(twice.id)));
    open();
    store->finishWrites();

    const auto asRead = [&] {
        std::map<UUID, LibraryReader::Fingerprint> found;
        for (const LibraryLoad::AsRead& read : store->meetingsAsRead()) {
            // The listed copy itself, not a copy of it.
            EXPECT_TRUE(std::ranges::find(store->meetings().get().entries(), read.meeting) !=
                        store->meetings().get().entries().end());
            found[read.meeting->id] = read.fingerprint;
        }
        return found;
    };
    const auto fingerprint = [&](const UUID& id) { return *LibraryReader::fingerprint(meetingFile(id), posix); };
    EXPECT_EQ(asRead(), (std::map<UUID, LibraryReader::Fingerprint>{{kept.id, fingerprint(kept.id)},
                                                                    {edited.id, fingerprint(edited.id)}}));
    edited.title = "Edited again";
    store->update(edited, Timing::immediate);
    EXPECT_EQ(asRead(), (std::map<UUID, LibraryReader::Fingerprint>{{kept.id, fingerprint(kept.id)}}));
}

TEST_F(MeetingStoreLoading, aRecordingFoundInAMeetingsFolderIsWrittenIntoItsDocument) {
    const Meeting kept = meetingAt(0, "Interrupted");
    writer.write(kept);
    put(writer.meetingFolder(kept.id) / "microphone-ABC-1.m4a", "audio");
    open();
    store->finishWrites();
    ASSERT_EQ(store->meeting(kept.id)->audio.size(), 1u);
    const std::optional<Meeting> written = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(kept.id)));
    ASSERT_TRUE(written);
    ASSERT_EQ(written->audio.size(), 1u);
    EXPECT_EQ(written->audio[0].relativePath, "microphone-ABC-1.m4a");
    EXPECT_TRUE(test::readFile(stateFile(kept.id)).starts_with(R"js({"schemaVersion":2,"state":"failed","error":)js"));
    EXPECT_NE(events("library.loaded")[0].find(R"("recovered":1)"), std::string::npos);
}

// A library large enough to be read on several threads: the meetings left recording, holding
// a found recording or in the older format, spread over every part of the listing, are all
// repaired and written, and counted once each.
TEST_F(MeetingStoreLoading, aLargeLibraryIsRecoveredAndMigratedWhereverItsMeetingsLie) {
    std::vector<UUID> crashed, found, old;
    for (int index = 0; index < 600; ++index) {
        const Meeting meeting = meetingAt(-index, "Meeting " + std::to_string(index));
        if (index % 97 == 1) {
            writer.writeRaw(meeting.id, withoutVersion(test::MeetingFileWriter::documentOf(meeting)));
            old.push_back(meeting.id);
            continue;
        }
        writer.write(meeting);
        if (index % 89 == 2) {
            put(stateFile(meeting.id), R"js({"schemaVersion":2,"state":"recording"})js");
            crashed.push_back(meeting.id);
        } else if (index % 83 == 3) {
            put(writer.meetingFolder(meeting.id) / "microphone-ABC-1.m4a", "audio");
            found.push_back(meeting.id);
        }
    }
    open();
    store->finishWrites();

    ASSERT_EQ(store->meetings().get().size(), 600u);
    for (const UUID& id : crashed) EXPECT_EQ(store->meeting(id)->state, Meeting::State::failed);
    for (const UUID& id : found) {
        const std::optional<Meeting> written = DocumentCoding::decoded<Meeting>(test::readFile(meetingFile(id)));
        ASSERT_TRUE(written);
        EXPECT_EQ(written->audio.size(), 1u);
    }
    for (const UUID& id : old) {
        EXPECT_NE(test::readFile(meetingFile(id)).find(R"("schemaVersion":2)"), std::string::npos);
    }
    const std::string counts = R"("migrated":)" + std::to_string(old.size()) + R"(,"recovered":)" +
                               std::to_string(crashed.size() + found.size());
    EXPECT_NE(events("library.loaded")[0].find(counts), std::string::npos) << events("library.loaded")[0];
}

// The load only reads: what launch recovery and migration change is handed back to be saved once
// the list is out, the document only where it must be rewritten.
TEST_F(MeetingStoreLoading, theLoadWritesNothingAndHandsBackWhatItChanged) {
    Meeting gone = meetingAt(0, "Audio gone");
    AudioArtifact artifact;
    artifact.source = AudioArtifact::Source::microphone;
    artifact.relativePath = "microphone-1.m4a";
    gone.audio.push_back(artifact);
    writer.write(gone);
    const Meeting old = meetingAt(-60, "Old format");
    writer.writeRaw(old.id, withoutVersion(test::MeetingFileWriter::documentOf(old)));
    const Meeting fine = meetingAt(-120, "Fine");
    writer.write(fine);
    std::filesystem::create_directories(root / "local");

    const int renamesBefore = replacements();
    const LibraryLoad::Result result = LibraryLoad::run(
        {.repository = MeetingRepository(root, files), .deviceID = "device", .now = loop.clock().now()}, files, audio);

    EXPECT_EQ(replacements(), renamesBefore);
    ASSERT_EQ(result.toSave.size(), 2u);
    EXPECT_EQ(result.toSave[0].id, gone.id);
    EXPECT_FALSE(result.toSave[0].document);
    EXPECT_EQ(result.toSave[1].id, old.id);
    EXPECT_TRUE(result.toSave[1].document);
}

// A library whose recordings are all gone (copied without its audio): every meeting is marked,
// but the list waits for none of the marks to be written, and they are written afterwards a
// batch at a time, one sync of the file system a batch, not a few syncs a meeting.
TEST_F(MeetingStoreLoading, recoveryFindingsAreWrittenAfterTheListInBatches) {
    constexpr int count = 700;
    std::vector<UUID> ids;
    for (int index = 0; index < count; ++index) {
        Meeting meeting = meetingAt(-index, "Meeting " + std::to_string(index));
        AudioArtifact artifact;
        artifact.source = AudioArtifact::Source::microphone;
        artifact.relativePath = "microphone-" + std::to_string(index) + ".m4a";
        meeting.audio.push_back(artifact);
        writer.write(meeting);
        ids.push_back(meeting.id);
    }
    const int renamesBefore = replacements();
    const int syncsBefore = files.calls(FileOperation::sync);
    open();
    ASSERT_EQ(store->meetings().get().size(), static_cast<std::size_t>(count));
    for (const UUID& id : ids) EXPECT_EQ(store->meeting(id)->state, Meeting::State::failed);
    store->finishWrites();

    for (const UUID& id : ids) {
        ASSERT_TRUE(test::readFile(stateFile(id)).starts_with(R"js({"schemaVersion":2,"state":"failed","error":)js"));
    }
    // A library's first open on this machine also writes the device's identity and settings.
    constexpr int openingWrites = 2;
    EXPECT_EQ(replacements() - renamesBefore, count + openingWrites);
    const int batches = (count + MeetingWriter::kStatesPerBatch - 1) / MeetingWriter::kStatesPerBatch;
    EXPECT_EQ(files.calls(FileOperation::sync) - syncsBefore, batches + openingWrites)
        << "one sync of the file system a batch";
    EXPECT_TRUE(store->storageError().get() == std::nullopt);

    // The second open finds every mark on disk and writes nothing.
    const int renamesAfter = replacements();
    open();
    store->finishWrites();
    EXPECT_EQ(replacements(), renamesAfter);
}

TEST_F(MeetingStoreLoading, leftoversOfInterruptedWorkAreSweptWhenTheLibraryOpens) {
    const Meeting kept = meetingAt(0, "Kept");
    writer.write(kept);
    const std::filesystem::path staging = root / "meetings" / ".nolt-import-5F2A";
    put(staging / "audio" / "big.m4a", std::string(4096, 'x'));
    const std::filesystem::path requests = root / "local" / "requests";
    put(requests / ".OLD.partial", "{");
    put(requests / ".FRESH.partial", "{");
    put(requests / "PENDING.json", "{}");
    // A write of the import ledger killed before its rename; the ledger itself stays.
    put(root / "local" / ".import-ledger.json.tmp-0123456789abcdef", "{");
    put(root / "local" / "import-ledger.json", "{}");
    const double now = loop.clock().now().secondsSinceReferenceDate() + Timestamp::kUnixEpochOffset;
    ASSERT_TRUE(posix.setModified(requests / ".OLD.partial", now - 2 * 24 * 3600));
    ASSERT_TRUE(posix.setModified(requests / ".FRESH.partial", now - 3600));
    ASSERT_TRUE(posix.setModified(root / "local" / ".import-ledger.json.tmp-0123456789abcdef", now - 3600));
    // An attach killed while it copied: its hidden copy goes, the meeting's files stay. A meeting
    // folder that is a link to somewhere else is not followed.
    const std::filesystem::path attachments = root / "meetings" / kept.id.text() / "attachments";
    put(attachments / ".pending-0C7E.pdf", std::string(4096, 'p'));
    put(attachments / "agenda.pdf", "agenda");
    put(attachments / ".hidden-note", "mine");
    const std::filesystem::path elsewhere = scratch / "elsewhere-meeting";
    put(elsewhere / "attachments" / ".pending-1D8F.pdf", "not the library's");
    std::filesystem::create_directory_symlink(elsewhere, root / "meetings" / "6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B");

    open();
    EXPECT_FALSE(std::filesystem::exists(attachments / ".pending-0C7E.pdf"));
    EXPECT_EQ(test::readFile(attachments / "agenda.pdf"), "agenda");
    EXPECT_TRUE(std::filesystem::exists(attachments / ".hidden-note"));
    EXPECT_EQ(test::readFile(elsewhere / "attachments" / ".pending-1D8F.pdf"), "not the library's");
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_FALSE(std::filesystem::exists(requests / ".OLD.partial"));
    EXPECT_TRUE(std::filesystem::exists(requests / ".FRESH.partial"));
    EXPECT_TRUE(std::filesystem::exists(requests / "PENDING.json"));
    EXPECT_FALSE(std::filesystem::exists(root / "local" / ".import-ledger.json.tmp-0123456789abcdef"));
    EXPECT_EQ(test::readFile(root / "local" / "import-ledger.json"), "{}");
    EXPECT_TRUE(store->meeting(kept.id));

    // A reload comes while the app may be attaching: the copy of an attach under way is kept.
    put(attachments / ".pending-9A1B.pdf", "being copied");
    finish(store->reload());
    EXPECT_EQ(test::readFile(attachments / ".pending-9A1B.pdf"), "being copied");
}

TEST_F(MeetingStoreLoading, theTemporaryFilesOfKilledSavesAreSweptButNotASaveOfThisLaunchNorLookAlikes) {
    const Meeting kept = meetingAt(0, "Kept");
    writer.write(kept);
    const std::filesystem::path folder = root / "meetings" / kept.id.text();
    const double now = loop.clock().now().secondsSinceReferenceDate() + Timestamp::kUnixEpochOffset;
    struct Leftover {
        std::filesystem::path path;
        double age;  // seconds before the launch it was last written
        bool swept;
    };
    const std::string copy = test::readFile(meetingFile(kept.id));
    const Leftover leftovers[] = {
        {folder / ".meeting.json.tmp-0123456789abcdef", 6 * 24 * 3600, true},
        {folder / ".meeting.backup.json.tmp-fedcba9876543210", 3600, true},
        {root / ".settings.json.tmp-00112233445566ff", 2 * 3600, true},
        {root / "local" / ".device-settings.json.tmp-00112233445566ee", 2 * 3600, true},
        {root / "local" / "meeting-state" / ("." + kept.id.text() + ".json.tmp-00112233445566dd"), 2 * 3600, true},
        // A save of this launch, under way while the library is read.
        {folder / ".meeting.json.tmp-aaaaaaaaaaaaaaaa", 1, false},
        // The person's own files, however old.
        {folder / ".meeting.json.tmp-0123456789ABCDEF", 6 * 24 * 3600, false},
        {folder / "meeting.json.tmp-0123456789abcdef", 6 * 24 * 3600, false},
        {folder / ".notes.tmp-for-later", 6 * 24 * 3600, false},
    };
    for (const Leftover& leftover : leftovers) {
        put(leftover.path, copy);
        ASSERT_TRUE(posix.setModified(leftover.path, now - leftover.age));
    }
    // A folder of the pattern is not a save's file.
    const std::filesystem::path lookalikeFolder = folder / ".meeting.json.tmp-bbbbbbbbbbbbbbbb";
    put(lookalikeFolder / "inside", "mine");
    ASSERT_TRUE(posix.setModified(lookalikeFolder, now - 6 * 24 * 3600));

    open();
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(std::filesystem::exists(leftover.path), !leftover.swept) << leftover.path;
    }
    EXPECT_EQ(test::readFile(lookalikeFolder / "inside"), "mine");
    EXPECT_EQ(store->meeting(kept.id)->title, "Kept");
}

// What an older import left when it was killed: a meeting folder with copied recordings and no
// meeting comes back as a meeting, one with nothing in it goes; a deleted meeting stays deleted.
TEST_F(MeetingStoreLoading, aMeetingFolderWithRecordingsAndNoMeetingComesBackAsOne) {
    const std::filesystem::path meetings = root / "meetings";
    const std::string copiedID = "0B1C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B";
    put(meetings / copiedID / "imported-A1.m4a", std::string(2048, 'a'));
    put(meetings / copiedID / ".imported-B2.m4a.partial.m4a", "cut");
    const std::string emptyID = "1B1C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B";
    std::filesystem::create_directories(meetings / emptyID);
    const Meeting deleted = meetingAt(0, "Deleted");
    writer.write(deleted);
    // An import adding a recording to a meeting was killed while it copied.
    const Meeting added = meetingAt(-10, "Added to");
    writer.write(added);
    put(meetings / added.id.text() / ".imported-C3.wav.partial.wav", "cut");
    {
        MeetingRepository repository(root, posix);
        ASSERT_TRUE(repository.openForWriting());
        ASSERT_TRUE(repository.deleteMeeting(deleted.id, "device", Timestamp(5)));
    }

    open();
    ASSERT_EQ(store->meetings().get().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(meetings / added.id.text() / ".imported-C3.wav.partial.wav"));
    const Meeting& recovered = *store->meeting(*UUID::parse(copiedID));
    EXPECT_EQ(recovered.id.text(), copiedID);
    ASSERT_EQ(recovered.audio.size(), 1u);
    EXPECT_EQ(recovered.audio[0].relativePath, "imported-A1.m4a");
    EXPECT_EQ(recovered.audio[0].byteCount, 2048);
    EXPECT_TRUE(std::filesystem::exists(meetings / copiedID / "meeting.json"));
    EXPECT_FALSE(std::filesystem::exists(meetings / copiedID / ".imported-B2.m4a.partial.m4a"));
    EXPECT_FALSE(std::filesystem::exists(meetings / emptyID));
    EXPECT_TRUE(std::filesystem::exists(meetings / deleted.id.text() / "tombstone.json"));
    ASSERT_EQ(store->recoveryNotices().get().size(), 1u);
    EXPECT_NE(store->recoveryNotices().get()[0].find("Recovered import"), std::string::npos);
}

// An import adding recordings to a meeting killed after it named them and before the meeting
// was saved: the next launch lists them in the meeting and says so; a hidden copy still goes, and
// what the meeting lists already or is no recording of an import is left as it is.
TEST_F(MeetingStoreLoading, recordingsAnImportCopiedIntoAMeetingThatDoesNotListThemAreAddedAndNamed) {
    Meeting added = meetingAt(-10, std::string("Weekly \u202Eevil") + '\0');
    AudioArtifact listed;
    listed.source = AudioArtifact::Source::imported;
    listed.relativePath = "imported-A1.m4a";
    added.audio.push_back(listed);
    writer.write(added);
    const std::filesystem::path folder = root / "meetings" / added.id.text();
    put(folder / "imported-A1.m4a", "listed");
    put(folder / "imported-B2.m4a", std::string(4096, 'b'));
    put(folder / "imported-C3.wav", std::string(10, 'c'));
    put(folder / ".imported-D4.m4a.partial.m4a", "cut");
    put(folder / "notes.txt", "not a recording");
    std::filesystem::create_directories(folder / "imported-E5.m4a");

    open();
    const Meeting& meeting = *store->meeting(added.id);
    ASSERT_EQ(meeting.audio.size(), 3u);
    EXPECT_EQ(meeting.audio[1].relativePath, "imported-B2.m4a");
    EXPECT_EQ(meeting.audio[1].byteCount, 4096);
    EXPECT_EQ(meeting.audio[1].source, AudioArtifact::Source::imported);
    EXPECT_EQ(meeting.audio[1].segment, 0);
    EXPECT_EQ(meeting.audio[1].recordedAt, std::nullopt);
    EXPECT_EQ(meeting.audio[2].relativePath, "imported-C3.wav");
    EXPECT_FALSE(std::filesystem::exists(folder / ".imported-D4.m4a.partial.m4a"));
    ASSERT_EQ(store->recoveryNotices().get().size(), 1u);
    EXPECT_EQ(store->recoveryNotices().get()[0],
              "An import was interrupted before \u201C\u2068Weekly evil\u2069\u201D listed the recordings it copied; "
              "Nolt added them to the meeting.");
    // Written, so the launch after it finds them listed and says nothing.
    store.reset();
    open();
    EXPECT_EQ(store->meeting(added.id)->audio.size(), 3u);
    EXPECT_TRUE(store->recoveryNotices().get().empty());
}

// A restore killed once the meetings were moved aside and before the backup's came in: the
// launch after it opens the whole restored library, not an empty one, and says what it did.
TEST_F(MeetingStoreLoading, aRestoreCutOffInItsSwapIsFinishedBeforeTheLibraryIsRead) {
    const Meeting first = meetingAt(-60, "Backed up first");
    const Meeting second = meetingAt(-30, "Backed up second");
    writer.write(first);
    writer.write(second);
    LibraryBackup::CreateRequest backup{.libraryRoot = root, .destination = scratch / "Backup", .now = Timestamp(1)};
    ASSERT_TRUE(LibraryBackup::create(posix, trash, backup));
    const Meeting later = meetingAt(0, "Made after the backup");
    writer.write(later);

    // The journal's first record is the first rename, the meetings folder moving aside the
    // second; the process dies at the third.
    FaultInjectingFileSystem dying(posix);
    dying.killAt(FileOperation::rename, 3);
    LibraryBackup::RestoreRequest restore{.backup = scratch / "Backup", .into = root, .now = Timestamp(2)};
    ASSERT_FALSE(LibraryBackup::restore(dying, restore));
    ASSERT_FALSE(std::filesystem::exists(root / "meetings"));

    open();
    waitForLoad();
    std::set<std::string> titles;
    for (const Meeting& meeting : store->meetings().get()) titles.insert(meeting.title);
    EXPECT_EQ(titles, (std::set<std::string>{"Backed up first", "Backed up second"}));
    ASSERT_FALSE(store->recoveryNotices().get().empty());
    EXPECT_TRUE(store->recoveryNotices().get()[0].starts_with("The restore was interrupted. Nolt finished it"));
    EXPECT_TRUE(
        std::filesystem::exists(scratch /
                                ("library (before restore " +
                                 LibraryBackup::stamp(Timestamp(2), "yyyy-MM-dd HHmmss", TimeZone::current()) + ")") /
                                "meetings" / later.id.text() / "meeting.json"));
}

TEST_F(MeetingStoreLoading, anOlderCombinedSettingsFileIsSplitDuringTheLoad) {
    struct Case {
        std::string name;
        std::string version;
        bool keepsCopy;
    };
    for (const Case& c : {Case{"no version", "", true}, Case{"version 1", R"("schemaVersion":1,)", false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root);
        const std::string old =
            "{" + c.version + R"js("yourName":"Ada","writing":{"provider":"OpenAI","model":"gpt-4.1"},"mystery":1})js";
        put(root / "settings.json", old);
        open();
        EXPECT_EQ(std::filesystem::exists(root / "settings.v1.json"), c.keepsCopy);
        if (c.keepsCopy) {
            EXPECT_EQ(test::readFile(root / "settings.v1.json"), old);
        }
        EXPECT_EQ(test::readFile(root / "settings.backup.json"), old);
        const std::string synced = test::readFile(root / "settings.json");
        EXPECT_NE(synced.find(R"("schemaVersion":2)"), std::string::npos);
        EXPECT_NE(synced.find(R"("mystery":1)"), std::string::npos);
        EXPECT_EQ(synced.find(R"("writing")"), std::string::npos);
        const std::string device = test::readFile(root / "local" / "device-settings.json");
        EXPECT_NE(device.find(R"js("writing":{"provider":"OpenAI","model":"gpt-4.1"})js"), std::string::npos);
        EXPECT_EQ(device.find("mystery"), std::string::npos);
        EXPECT_EQ(store->settings().get().synced.yourName, "Ada");
    }
}

TEST_F(MeetingStoreLoading, aMachineNewToTheLibraryGetsTheTranscriptionEngineItHas) {
    struct Case {
        TranscriptionEngines engines;
        ModelChoice expected;
    };
    const Case cases[] = {
        {{.v2Present = false, .v3Present = false, .analyzerAvailable = true},
         {AIProvider::systemSpeechAnalyzer, "auto"}},
        {{.v2Present = true, .v3Present = false, .analyzerAvailable = false}, {AIProvider::whisper, "v2"}},
        {{.v2Present = false, .v3Present = true, .analyzerAvailable = true}, {AIProvider::whisper, "v3"}},
        {{.v2Present = false, .v3Present = false, .analyzerAvailable = false}, {AIProvider::onDevice, "auto"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root);
        put(root / "settings.json", R"js({"schemaVersion":2,"yourName":"Ada"})js");
        open(c.engines);
        EXPECT_EQ(store->settings().get().device.transcription, c.expected);
        EXPECT_FALSE(std::filesystem::exists(root / "local" / "device-settings.json"));
    }
    // Once this machine's document exists, its choice stays whatever engines appear.
    store->setSettings(store->settings().get());
    open({.v2Present = true, .v3Present = false, .analyzerAvailable = false});
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::onDevice, "auto"));
}

TEST_F(MeetingStoreLoading, aSystemSpeechChoiceNamesTheEngineThisMachineHas) {
    put(root / "settings.json", R"js({"schemaVersion":2})js");
    const std::string device =
        R"js({"schemaVersion":2,"transcription":{"provider":"On-device (Apple Speech)","model":"de-DE"}})js";
    put(root / "local" / "device-settings.json", device);
    open({.v2Present = false, .v3Present = false, .analyzerAvailable = true});
    EXPECT_EQ(store->settings().get().device.transcription, ModelChoice(AIProvider::systemSpeechAnalyzer, "de-DE"));
    EXPECT_EQ(test::readFile(root / "local" / "device-settings.json"), device);
    store->setSettings(store->settings().get());
    EXPECT_NE(test::readFile(root / "local" / "device-settings.json").find("Apple SpeechAnalyzer"), std::string::npos);
}

// A setting changed in the first moments after start, while the library still loads, is kept
// over what the load reads and saved; every setting the person did not change is the stored one.
TEST_F(MeetingStoreLoading, aSettingChangedWhileTheLibraryLoadsIsKeptOverTheLoadedOnesAndSaved) {
    struct Case {
        std::string name;
        std::function<void(AppSettings&)> change;
        std::optional<std::string> yourName;
        bool reduceMicEcho;
        std::vector<std::string> vocabulary = {"Nolt", "PipeWire"};
    };
    const Case cases[] = {
        {"a machine setting", [](AppSettings& s) { s.device.reduceMicEcho = true; }, "Ada", true},
        {"a library setting the load also reads", [](AppSettings& s) { s.synced.yourName = "Grace"; }, "Grace", false},
        {"a term added to the list the load reads",
         [](AppSettings& s) { s.synced.vocabulary.push_back("Wayland"); },
         "Ada",
         false,
         {"Nolt", "PipeWire", "Wayland"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        putStoredSettings();
        std::unique_ptr<test::HeldWorkers> held = startOpeningWithTheLoadHeld();
        ASSERT_TRUE(store->loading().get());
        AppSettings changed = store->settings().get();
        c.change(changed);
        store->setSettings(changed);
        held.reset();
        waitForLoad();

        const AppSettings settings = store->settings().get();
        EXPECT_EQ(settings.synced.yourName, c.yourName);
        EXPECT_EQ(settings.synced.vocabulary, c.vocabulary);
        EXPECT_EQ(settings.device.writing, ModelChoice(AIProvider::openAI, "gpt-4.1"));
        EXPECT_EQ(settings.device.reduceMicEcho, c.reduceMicEcho);

        // What the next launch reads.
        open();
        EXPECT_EQ(store->settings().get(), settings);
        const std::string library = test::readFile(root / "settings.json");
        const std::string device = test::readFile(root / "local" / "device-settings.json");
        EXPECT_NE(library.find("newerLibraryKey"), std::string::npos) << library;
        EXPECT_EQ(library.find("newerDeviceKey"), std::string::npos) << library;
        EXPECT_NE(device.find("newerDeviceKey"), std::string::npos) << device;
        EXPECT_EQ(device.find("newerLibraryKey"), std::string::npos) << device;
    }
}

TEST_F(MeetingStoreLoading, reloadForgetsPendingEditsAndStartsANewGeneration) {
    const Meeting older = meetingAt(-10, "Older");
    const Meeting newer = meetingAt(0, "Newer");
    writer.write(older);
    writer.write(newer);
    open();
    store->select(older.id);
    store->modify(
        older.id, [](Meeting& m) { m.title = "Pending"; }, Timing::coalesced);
    const int before = replacements();
    finish(store->reload());
    loop.advance(1);
    store->finishWrites();
    EXPECT_EQ(replacements(), before);
    EXPECT_EQ(store->meeting(older.id)->title, "Older");
    EXPECT_EQ(store->selectedID().get(), newer.id);
    EXPECT_EQ(store->reloadGeneration().get(), 1);
}

TEST_F(MeetingStoreLoading, noHeldEditIsWrittenOverARestoredLibrary) {
    const Meeting meeting = meetingAt(0, "Before backup");
    writer.write(meeting);
    open();
    store->holdSaves();
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Edited during restore"; }, Timing::coalesced);
    store->modify(
        meeting.id, [](Meeting& m) { m.roughNotes = "typed"; }, Timing::immediate);
    store->createFolder("During restore");
    AppSettings settings = store->settings().get();
    settings.synced.yourName = "During restore";
    store->setSettings(settings);
    EXPECT_FALSE(std::filesystem::exists(root / "folders.json"));
    EXPECT_FALSE(std::filesystem::exists(root / "settings.json"));
    // The restore puts the backed-up library in place.
    Meeting restored = meeting;
    restored.title = "Restored";
    writer.write(restored);
    const std::string onDisk = test::readFile(meetingFile(meeting.id));
    loop.advance(2);
    store->finishWrites();
    EXPECT_EQ(test::readFile(meetingFile(meeting.id)), onDisk);

    finish(store->reload());
    loop.advance(2);
    EXPECT_EQ(store->meeting(meeting.id)->title, "Restored");
    EXPECT_EQ(test::readFile(meetingFile(meeting.id)), onDisk);
    EXPECT_TRUE(store->folderNames().empty());
    EXPECT_FALSE(store->settings().get().synced.yourName);
    EXPECT_FALSE(store->savesHeld());
}

TEST_F(MeetingStoreLoading, editsHeldForARestoreThatReplacedNothingAreWrittenAfterwards) {
    const Meeting meeting = meetingAt(0, "Before backup");
    writer.write(meeting);
    open();
    store->holdSaves();
    store->modify(
        meeting.id, [](Meeting& m) { m.title = "Kept"; }, Timing::immediate);
    store->finishWrites();
    EXPECT_NE(test::readFile(meetingFile(meeting.id)).find("Before backup"), std::string::npos);
    store->resumeSaves();
    store->finishWrites();
    EXPECT_NE(test::readFile(meetingFile(meeting.id)).find("Kept"), std::string::npos);
}

// A store destroyed while it still reads a large library (as a quit does) stops the reading
// after the meeting at hand instead of finishing it for nobody; the next store reads it all.
TEST_F(MeetingStoreLoading, aStoreDestroyedWhileItLoadsStopsReadingTheLibrary) {
    constexpr int total = 300;
    for (int i = 0; i < total; ++i) writer.write(meetingAt(-i, "Meeting " + std::to_string(i)));
    int before = files.calls(FileOperation::open);
    open();
    waitForLoad();
    const int whole = files.calls(FileOperation::open) - before;
    store.reset();

    before = files.calls(FileOperation::open);
    startOpening();
    // The load's job goes to the workers at the loop's first turn.
    loop.runUntilIdle();
    ASSERT_TRUE(store->loading().get());
    store.reset();
    // Every worker picks up a holding job only once the load's job has ended.
    test::HeldWorkers ended(workers);
    EXPECT_LT(files.calls(FileOperation::open) - before, whole / 2) << "the load read on through the library";
    ended.release();

    open();
    waitForLoad();
    EXPECT_EQ(store->meetings().get().size(), static_cast<std::size_t>(total));
}

}  // namespace
}  // namespace nolt

// Reading documents with their backup, writing with a backup, the legacy copy, and documents
// this version must never replace.
#include "StorageTestSupport.h"

#include "core/json/JSONDocument.h"
#include "core/storage/StorageNotices.h"
#include "support/DiskFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <vector>

namespace nolt {
namespace {

using test::readFile;
using test::ScratchLibrary;

// Cut off inside the id string. Like kDamaged it does not parse, so no version can be read from
// it, which sets both apart from a newer document.
constexpr std::string_view kTorn = R"({"id":"6B0C2D3E-)";
constexpr std::string_view kDamaged = "not json at all";

// A version this build cannot read: a newer writer made "title" an object.
std::string newerDocument(const UUID& id) {
    // Well-formed JSON with an id and a version, so it is not damage. The tests expect it to be
    // neither replaced by a backup nor overwritten by a save.
    return R"({"id":")" + id.text() + R"(","schemaVersion":3,"title":{"text":"Roadmap"}})";
}

// A meeting saved twice, as "First" and then "Second", with the bytes of each save.
struct TwoSaves {
    // Holds the title "Second" once both saves are done, so it matches `second`, the bytes in
    // meeting.json, while the backup holds `first`.
    Meeting meeting;
    std::string first;
    std::string second;
};

// Each save's bytes are read back before the next one replaces them. The checks are EXPECT because
// ASSERT returns without a value, which a function with a result does not allow.
TwoSaves saveTwice(ScratchLibrary& library) {
    TwoSaves saves{test::sampleMeeting("First"), {}, {}};
    EXPECT_TRUE(library.repository.writeMeeting(saves.meeting));
    saves.first = readFile(library.meetingFile(saves.meeting.id));
    saves.meeting.title = "Second";
    EXPECT_TRUE(library.repository.writeMeeting(saves.meeting));
    saves.second = readFile(library.meetingFile(saves.meeting.id));
    return saves;
}

struct ReadCase {
    const char* name;
    std::optional<std::string> document;  // meeting.json; none: absent
    std::optional<std::string> backup;    // meeting.backup.json; none: absent
    // Also stands for whether a value is read at all, since none of the cases puts a readable
    // meeting into meeting.json itself.
    bool readsBackup;                     // the backup's meeting is the value
    std::optional<std::string> notice;
    // meeting.json now holds the backup's bytes; otherwise it is as it was.
    bool restored;
};

// The backup steps in when the document is torn or absent. A newer document keeps its place even
// beside a readable backup, because restoring over it would throw away what the newer version
// saved.
TEST(MeetingRepositoryDecode, FallsBackToTheBackupOnlyWhenThatIsSafe) {
    const Meeting saved = test::sampleMeeting("Saved copy");
    const std::string good = test::documentOf(saved);
    const std::string restored = StorageNotices::restored("meeting.json");
    const std::string unreadable = StorageNotices::unreadable("meeting.json");
    const ReadCase cases[] = {
        {"torn document, readable backup", std::string(kTorn), good, true, restored, true},
        {"only the backup", std::nullopt, good, true, restored, true},
        {"torn document, no backup", std::string(kTorn), std::nullopt, false, unreadable, false},
        {"torn document, damaged backup", std::string(kTorn), std::string(kDamaged), false, unreadable, false},
        {"nothing at all", std::nullopt, std::nullopt, false, std::nullopt, false},
        {"newer document, readable backup", newerDocument(saved.id), good, false, unreadable, false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        const auto folder = library.meetingFolder(saved.id);
        // Made for each case, so in "nothing at all" it is the files that are missing and not the
        // folder.
        std::filesystem::create_directories(folder);
        if (c.document) {
            library.fixtures.writeRaw(saved.id, *c.document);
        }
        if (c.backup) {
            library.fixtures.writeRaw(saved.id, *c.backup, "meeting.backup.json");
        }

        const auto read = library.repository.decode<Meeting>(folder / "meeting.json");

        EXPECT_EQ(read.value.has_value(), c.readsBackup);
        if (read.value) {
            EXPECT_EQ(read.value->title, "Saved copy");
        }
        EXPECT_EQ(read.notice, c.notice);
        // Dereferences the backup, so a case marked as restored must also supply one.
        if (c.restored) {
            EXPECT_EQ(readFile(folder / "meeting.json"), *c.backup);
        } else if (c.document) {
            EXPECT_EQ(readFile(folder / "meeting.json"), *c.document);
        } else {
            // A read that finds neither file leaves the folder as it was and creates no document.
            EXPECT_FALSE(std::filesystem::exists(folder / "meeting.json"));
        }
        if (c.backup) {
            // Restoring copies the backup and does not move it, so the backup is still there with
            // the same bytes afterwards.
            EXPECT_EQ(readFile(folder / "meeting.backup.json"), *c.backup);
        }
    }
}

TEST(MeetingRepositoryDecode, AFailedRestoreStillUsesTheBackupAndTheNextReadRestoresAgain) {
    ScratchLibrary library;
    const Meeting saved = test::sampleMeeting();
    const auto file = library.meetingFile(saved.id);
    library.fixtures.writeRaw(saved.id, kTorn);
    library.fixtures.writeRaw(saved.id, test::documentOf(saved), "meeting.backup.json");

    // The restored bytes reach meeting.json through a rename, so failing the first one stops the
    // restore at its last step, after the backup has already been read.
    library.files.failNth(FileOperation::rename, 1, ENOSPC);
    const auto first = library.repository.decode<Meeting>(file);
    EXPECT_EQ(first.value, saved);
    EXPECT_EQ(first.notice, StorageNotices::restored("meeting.json"));
    // Still torn: the failed rename replaced nothing, although the caller was given the backup's
    // meeting.
    EXPECT_EQ(readFile(file), kTorn);

    // The fault was meant for one rename only, so this read meets the same torn file and backup
    // and can finish the restore.
    const auto second = library.repository.decode<Meeting>(file);
    EXPECT_EQ(second.value, saved);
    EXPECT_EQ(readFile(file), test::documentOf(saved));
}

TEST(MeetingRepositoryDecode, AReadThatFailsWithoutDamageNeverRestoresTheBackup) {
    // Failures of the system rather than of the bytes: the document on disk is whole, and only
    // this attempt to read it fails.
    struct Fault {
        const char* name;
        FileOperation operation;
        int errorNumber;
    };
    const Fault faults[] = {
        {"no descriptor left", FileOperation::open, EMFILE},
        {"interrupted open", FileOperation::open, EINTR},
        {"no permission", FileOperation::open, EACCES},
        {"input/output error", FileOperation::read, EIO},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ScratchLibrary library;
        // Bound without const because the title is changed further down for the save.
        auto [meeting, first, second] = saveTwice(library);

        // Hits the first such operation of the decode, the one on meeting.json. Were the error
        // taken for damage, the backup would be restored and "First" would replace the newer
        // "Second".
        library.files.failNth(fault.operation, 1, fault.errorNumber);
        const auto read = library.repository.decode<Meeting>(library.meetingFile(meeting.id));
        EXPECT_FALSE(read.value);
        EXPECT_EQ(read.notice, StorageNotices::unreadable("meeting.json"));
        EXPECT_EQ(readFile(library.meetingFile(meeting.id)), second);
        EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), first);

        // Nor does a save while the file cannot be read drop its generation.
        meeting.title = "Third";
        // Set again because the decode used up the earlier fault. The save has to look at the
        // present document before replacing it, and when it cannot, it stops with a file error
        // before either file changes.
        library.files.failNth(fault.operation, 1, fault.errorNumber);
        const auto written = library.repository.writeMeeting(meeting);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, StorageError::Kind::file);
        EXPECT_EQ(readFile(library.meetingFile(meeting.id)), second);
        EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), first);

        // No fault is left by now, so the same files load without a notice. The errors left no
        // trace in the library.
        const auto loaded = library.repository.loadMeetings();
        ASSERT_EQ(loaded.meetings.size(), 1u);
        EXPECT_EQ(loaded.meetings[0]->title, "Second");
        EXPECT_TRUE(loaded.notices.empty());
    }
}

TEST(MeetingRepositoryWrite, ARetryAfterAFailedFolderSyncKeepsTheBackupGeneration) {
    ScratchLibrary library;
    auto [meeting, first, second] = saveTwice(library);

    // The third save's folder syncs: the meeting folder's parent, the backup's, the file's.
    meeting.title = "Third";
    library.files.failNth(FileOperation::syncFolder, 3, EIO);
    const auto failed = library.repository.writeMeeting(meeting);
    ASSERT_FALSE(failed);
    // The kind of the failed operation shows that it was the folder sync and not the write or the
    // rename before it.
    EXPECT_EQ(failed.error().fileError->operation, FileOperation::syncFolder);
    // The third sync comes after the new file is in place, so meeting.json already holds "Third"
    // although the save reported a failure.
    EXPECT_EQ(readFile(library.meetingFile(meeting.id)), test::documentOf(meeting));

    // The retry finds its own bytes in meeting.json. Backing those up would put "Third" over
    // "Second" and lose the last different version, so a save of identical bytes must leave the
    // backup alone.
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    EXPECT_EQ(readFile(library.meetingFile(meeting.id)), test::documentOf(meeting));
    EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), second);
}

TEST(MeetingRepositoryWrite, AnAcknowledgedSaveSurvivesAPowerLoss) {
    ScratchLibrary library;
    const auto [meeting, first, second] = saveTwice(library);
    // Written separately because writeMeeting leaves the device-local state out of meeting.json.
    // Without this call the state checked below could not come back.
    ASSERT_TRUE(library.repository.writeLocalState(MeetingLocalState{.state = Meeting::State::failed}, meeting.id));

    // Throws away whatever was not synced, so what the load finds is just what the calls had made
    // durable before they returned.
    ASSERT_TRUE(library.files.dropUnsyncedData());
    const auto loaded = library.repository.loadMeetings();
    ASSERT_EQ(loaded.meetings.size(), 1u);
    EXPECT_EQ(loaded.meetings[0]->title, "Second");
    EXPECT_EQ(loaded.meetings[0]->state, Meeting::State::failed);
    EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), first);
}

TEST(MeetingRepositoryWrite, KeepsThePreviousReadableVersionAsABackup) {
    ScratchLibrary library;
    auto [meeting, first, second] = saveTwice(library);

    EXPECT_EQ(readFile(library.meetingFolder(meeting.id) / "meeting.backup.json"), first);
    EXPECT_EQ(readFile(library.meetingFile(meeting.id)), test::documentOf(meeting));
    // Compact, with the library's escaped slashes, and without the device-local state.
    meeting.audio.push_back(AudioArtifact{.source = AudioArtifact::Source::microphone, .relativePath = "audio/a.m4a"});
    // State and error belong to this device, so the save must succeed without putting either into
    // the document.
    meeting.state = Meeting::State::failed;
    meeting.error = "The writer stopped.";
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    const std::string written = readFile(library.meetingFile(meeting.id));
    // JSON allows a slash to be written as \/ with the same meaning. The test looks for the
    // escaped bytes, since the exact text matters when documents are compared byte by byte.
    EXPECT_NE(written.find(R"("audio\/a.m4a")"), std::string::npos) << written;
    EXPECT_EQ(written.find("The writer stopped."), std::string::npos) << written;
    EXPECT_EQ(written.find('\n'), std::string::npos);
}

// The copies of a damaged document kept aside in `folder`: "<stem>.damaged-<UTC time>.json".
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& folder, std::string_view stem) {
    // The stem goes into the pattern unescaped, which works for plain names such as "meeting" and
    // "settings". The optional number at the end allows for a second copy under the same time.
    const std::regex pattern(std::string(stem) + R"(\.damaged-\d{8}T\d{6}Z(-\d+)?\.json)");
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The whole file name has to match, so meeting.json and meeting.backup.json are passed
        // over. Directory order is unspecified, so callers take the first copy only after checking
        // that there is just one.
        if (std::regex_match(entry.path().filename().string(), pattern)) copies.push_back(entry.path());
    }
    return copies;
}

// What the save does with the old document depends on both files. A torn document is simply
// replaced when the backup is readable, and is first kept under a dated name when the backup is
// missing or damaged. A newer document refuses the save.
TEST(MeetingRepositoryWrite, KeepsADamagedDocumentAsideWhenNoReadableBackupHoldsIt) {
    struct Case {
        const char* name;
        std::string document;
        std::optional<std::string> backup;
        std::optional<StorageError::Kind> refusal;
        bool keptAside;  // the damaged document is kept whole under its dated name
    };
    const Meeting meeting = test::sampleMeeting("Edited");
    const std::string good = test::documentOf(test::sampleMeeting("Older"));
    const Case cases[] = {
        {"truncated, readable backup", std::string(kTorn), good, std::nullopt, false},
        {"truncated, no backup", std::string(kTorn), std::nullopt, std::nullopt, true},
        {"truncated, damaged backup", std::string(kTorn), std::string(kDamaged), std::nullopt, true},
        {"newer version, readable backup", newerDocument(meeting.id), good, StorageError::Kind::newerDocument, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        const auto file = library.meetingFile(meeting.id);
        library.fixtures.writeRaw(meeting.id, c.document);
        if (c.backup) {
            library.fixtures.writeRaw(meeting.id, *c.backup, "meeting.backup.json");
        }

        const auto written = library.repository.writeMeeting(meeting);

        // On a refusal the document must keep its exact bytes, and the error must name the file
        // concerned.
        if (c.refusal) {
            ASSERT_FALSE(written);
            EXPECT_EQ(written.error().kind, *c.refusal);
            EXPECT_EQ(written.error().documentName, "meeting.json");
            EXPECT_EQ(readFile(file), c.document);
        } else {
            // The streamed message is evaluated only when the assertion fails, so error() is not
            // called on a write that succeeded.
            ASSERT_TRUE(written) << written.error().message();
            EXPECT_EQ(readFile(file), test::documentOf(meeting));
        }
        const auto copies = damagedCopies(file.parent_path(), "meeting");
        // Has to be an ASSERT, because front() on an empty list below would be undefined. It also
        // runs for the refused save, where no copy may appear.
        ASSERT_EQ(copies.size(), c.keptAside ? 1U : 0U);
        if (c.keptAside) {
            EXPECT_EQ(readFile(copies.front()), c.document);
        }
        // The backup is never replaced by an unreadable document.
        if (c.backup) {
            EXPECT_EQ(readFile(file.parent_path() / "meeting.backup.json"), *c.backup);
        }
    }
}

TEST(MeetingRepositoryWrite, ADamagedDocumentKeptAsideIsNamedOnceInTheSave) {
    struct Case {
        const char* name;
        std::optional<std::string> backup;  // settings.backup.json; none: absent
        bool keptAside;
    };
    const std::string good = R"({"schemaVersion":2,"yourName":"Ada"})";
    const Case cases[] = {
        {"damaged, readable backup", good, false},
        {"damaged, no backup", std::nullopt, true},
        {"damaged, unreadable backup", std::string(kTorn), true},
    };
    // Tells writeWithBackup whether stored bytes are readable. Here whatever parses as JSON
    // passes: `good` and `saved` do, while kTorn and kDamaged do not.
    const auto check = [](std::string_view stored) { return JSONDocument::parse(stored).has_value(); };
    const std::string saved = R"({"schemaVersion":2,"yourName":"Grace"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchLibrary library;
        const auto file = library.repository.settingsURL();
        test::writeFile(file, std::string(kDamaged));
        if (c.backup) test::writeFile(MeetingRepository::backupURL(file), *c.backup);

        const auto first = library.repository.writeWithBackup(saved, file, check);
        // The same bytes a second time. The first call has replaced the damaged file, so this one
        // finds a readable document equal to its own.
        const auto second = library.repository.writeWithBackup(saved, file, check);

        ASSERT_TRUE(first) << first.error().message();
        ASSERT_TRUE(second) << second.error().message();
        EXPECT_EQ(readFile(file), saved);
        const auto copies = damagedCopies(library.folder.path(), "settings");
        ASSERT_EQ(copies.size(), c.keptAside ? 1U : 0U);
        if (c.keptAside) {
            EXPECT_EQ(readFile(copies.front()), kDamaged);
            // The expected notice is built from the name found on disk, so the test need not
            // foretell the time in it.
            EXPECT_EQ(first->notice, StorageNotices::keptAside("settings.json", copies.front().filename().string()));
            // No readable backup exists in these cases, so the notice must not speak of one.
            EXPECT_EQ(first->notice->find("backup"), std::string::npos) << *first->notice;
        } else {
            // With a readable backup the damaged bytes are replaced without a copy and without a
            // notice.
            EXPECT_EQ(first->notice, std::nullopt);
        }
        // Said once: the next save finds a readable file.
        EXPECT_EQ(second->notice, std::nullopt);
        // An unreadable document never replaces the backup, and a save of the same bytes again
        // keeps it as it was.
        if (c.backup) {
            EXPECT_EQ(readFile(MeetingRepository::backupURL(file)), *c.backup);
        }
    }
}

TEST(MeetingRepositoryWrite, RememberingTheLastDocumentWritesTheSameFiles) {
    // Each step changes the meeting or its files behind the writer's back, then saves it; the
    // library written with the remembered document ends up as the one written without.
    struct Step {
        // A step's files are put in place before its save. An absent value leaves the file as the
        // step before left it, rather than removing it.
        const char* name;
        std::optional<std::string> document;  // meeting.json written behind its back first
        std::optional<std::string> backup;    // likewise meeting.backup.json
        bool succeeds;
    };
    const Meeting other = test::sampleMeeting("From another machine");
    // The steps build on one another and their order matters. "torn, readable backup", for
    // example, supplies no backup of its own and relies on the one left by the earlier saves.
    const Step steps[] = {
        {"first save", std::nullopt, std::nullopt, true},
        {"saved again", std::nullopt, std::nullopt, true},
        {"replaced by a sync", test::documentOf(other), std::nullopt, true},
        {"saved after the sync", std::nullopt, std::nullopt, true},
        {"torn, readable backup", std::string(kTorn), std::nullopt, true},
        {"torn, damaged backup", std::string(kTorn), std::string(kDamaged), true},
        {"whole again after the failure", test::documentOf(other), std::nullopt, true},
    };
    ScratchLibrary plain;
    ScratchLibrary remembering;
    // One remembered document is passed to each save of the second library, so whatever it carries
    // over from one step can affect the next. The first library is saved without it.
    MeetingRepository::WrittenMeeting last;
    Meeting meeting = test::sampleMeeting("Draft");
    const auto files = [&](ScratchLibrary& library) {
        // A missing file becomes an empty optional, so the comparison also notices when only one
        // of the libraries has a backup.
        const auto contents = [](const std::filesystem::path& file) {
            return std::filesystem::exists(file) ? std::optional(readFile(file)) : std::nullopt;
        };
        const auto folder = library.meetingFolder(meeting.id);
        return std::pair(contents(folder / "meeting.json"), contents(folder / "meeting.backup.json"));
    };
    int edit = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A new title for each step keeps the saved bytes different from the last ones. Identical
        // bytes would leave the backup as it is, and the steps would compare much less.
        meeting.title = "Edit " + std::to_string(++edit);
        // Both libraries get the same change, so a difference after the save can only come from
        // the remembered document.
        for (ScratchLibrary* library : {&plain, &remembering}) {
            if (step.document) library->fixtures.writeRaw(meeting.id, *step.document);
            if (step.backup) library->fixtures.writeRaw(meeting.id, *step.backup, "meeting.backup.json");
        }
        const bool without = plain.repository.writeMeeting(meeting).has_value();
        const bool with = remembering.repository.writeMeeting(meeting, &last).has_value();
        EXPECT_EQ(without, step.succeeds);
        EXPECT_EQ(with, step.succeeds);
        // The telling step is "replaced by a sync": the remembered bytes are then older than the
        // file, and a backup made from them instead of from the disk would differ from the plain
        // library's.
        EXPECT_EQ(files(remembering), files(plain));
        EXPECT_EQ(last.id, step.succeeds ? std::optional(meeting.id) : std::nullopt);
        // What is remembered has to equal the file just written, byte for byte, since the next
        // save starts from it.
        EXPECT_EQ(last.bytes, step.succeeds ? readFile(remembering.meetingFile(meeting.id)) : "");
    }
}

TEST(MeetingRepositoryWrite, TheRefusalOfANewerDocumentSaysWhatToDo) {
    // Compared in full, with the document's name filled in, so a change of wording has to be made
    // here as well.
    EXPECT_EQ(StorageError::document(StorageError::Kind::newerDocument, "folders.json").message(),
              "folders.json was saved by a newer version of Nolt and was left unchanged. Update Nolt to change it.");
    EXPECT_EQ(StorageError::document(StorageError::Kind::unreadableDocument, "folders.json").message(),
              "Nolt could not read folders.json. The original file remains on disk; restore it from a backup.");
}

TEST(MeetingRepositoryWrite, AFailedBackupLeavesTheDocumentUnchanged) {
    ScratchLibrary library;
    Meeting meeting = test::sampleMeeting("First");
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    const std::string first = readFile(library.meetingFile(meeting.id));

    meeting.title = "Second";
    // The first write of this save goes to the backup, which comes before the document. When it
    // fails, the save ends with the old document still in place.
    library.files.failNth(FileOperation::write, 1, ENOSPC);
    const auto written = library.repository.writeMeeting(meeting);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, StorageError::Kind::file);
    EXPECT_EQ(written.error().fileError->errorNumber, ENOSPC);
    EXPECT_EQ(readFile(library.meetingFile(meeting.id)), first);
    // There was no backup before, and a half-written one must not be left under its name.
    EXPECT_FALSE(std::filesystem::exists(library.meetingFolder(meeting.id) / "meeting.backup.json"));
}

TEST(MeetingRepositoryLegacyCopy, IsMadeOnceFromADocumentWithoutAVersion) {
    ScratchLibrary library;
    const std::string legacy = test::readFile(test::fixturesDirectory() / "model" / "meeting-v1.json");
    const std::optional<Meeting> read = DocumentCoding::decoded<Meeting>(legacy);
    ASSERT_TRUE(read);
    // The fixture names no version and is read as version 1. The legacy copy depends on that
    // missing name.
    ASSERT_EQ(read->schemaVersion, 1);
    const auto folder = library.meetingFolder(read->id);
    library.fixtures.writeRaw(read->id, legacy);

    Meeting meeting = *read;
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    // The raw bytes are kept rather than a new encoding of the meeting, so members the model does
    // not know would survive too.
    EXPECT_EQ(readFile(folder / "meeting.v1.json"), legacy);
    EXPECT_EQ(readFile(folder / "meeting.backup.json"), legacy);

    meeting.title = "Renamed";
    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    // The first save gave meeting.json a version, so the second one makes no legacy copy. Making
    // it again would replace the original bytes with a converted document.
    EXPECT_EQ(readFile(folder / "meeting.v1.json"), legacy);
}

TEST(MeetingRepositoryLegacyCopy, IsNotMadeForADocumentThatNamesItsVersion) {
    ScratchLibrary library;
    Meeting meeting = test::sampleMeeting();
    meeting.schemaVersion = 1;
    const auto folder = library.meetingFolder(meeting.id);
    // Version 1 as well, but written out. The copy depends on whether the document names a
    // version, not on the number.
    library.fixtures.writeRaw(meeting.id, R"({"id":")" + meeting.id.text() + R"(","schemaVersion":1})");

    ASSERT_TRUE(library.repository.writeMeeting(meeting));
    EXPECT_FALSE(std::filesystem::exists(folder / "meeting.v1.json"));
}

TEST(MeetingRepositoryLegacyCopy, ThatCannotBeWrittenStopsTheMeetingWrite) {
    ScratchLibrary library;
    const std::string legacy = R"({"id":"6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","title":"Old"})";
    Meeting meeting = DocumentCoding::decoded<Meeting>(legacy).value();
    const auto folder = library.meetingFolder(meeting.id);
    library.fixtures.writeRaw(meeting.id, legacy);

    // The first rename of this save belongs to the legacy copy, which comes before the backup and
    // the document, so failing it stops the save ahead of both.
    library.files.failNth(FileOperation::rename, 1, EIO);
    ASSERT_FALSE(library.repository.writeMeeting(meeting));
    EXPECT_EQ(readFile(folder / "meeting.json"), legacy);
    // The full listing also shows that no backup was made and that no temporary file stayed
    // behind.
    EXPECT_EQ(test::entriesOf(folder), std::set<std::string>{"meeting.json"});
}

TEST(MeetingRepositoryPaths, FollowTheLibraryLayout) {
    const MeetingRepository repository("/library", test::diskFiles());
    // Parsed from lower case while the expected paths are in upper case: folder names use the id's
    // canonical text and not the form it was typed in.
    const UUID id = UUID::parse("6b0c2d3e-4f50-4a61-8b72-9c8d0e1f2a3b").value();
    EXPECT_EQ(repository.meetingsRoot(), "/library/meetings");
    EXPECT_EQ(repository.directory(id), "/library/meetings/6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B");
    EXPECT_EQ(repository.localStateURL(id), "/library/local/meeting-state/6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B.json");
    EXPECT_EQ(repository.settingsURL(), "/library/settings.json");
    EXPECT_EQ(repository.foldersURL(), "/library/folders.json");
    EXPECT_EQ(repository.deviceSettingsURL(), "/library/local/device-settings.json");
    // The suffix goes before the extension, so settings.json becomes settings.backup.json and
    // still ends in .json.
    EXPECT_EQ(MeetingRepository::backupURL("/library/settings.json"), "/library/settings.backup.json");
    EXPECT_EQ(MeetingRepository::legacyURL("/library/settings.json"), "/library/settings.v1.json");

    Meeting meeting = test::sampleMeeting();
    meeting.id = id;
    // Sets only the relative path, the one part of the artifact these checks vary.
    const auto under = [&](std::string path) {
        return repository.audioURL(meeting, AudioArtifact{.relativePath = std::move(path)});
    };
    EXPECT_EQ(under("audio/take.m4a"), "/library/meetings/6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B/audio/take.m4a");
    // A recorded path has to stay inside the meeting's own folder. Climbing out of it and an
    // absolute path both give no URL, rather than one pointing elsewhere.
    EXPECT_EQ(under("../other/take.m4a"), std::nullopt);
    EXPECT_EQ(under("/etc/passwd"), std::nullopt);
    // Begins inside the folder and still leaves it: attachments/.. is the meeting folder, and the
    // second .. is the folder of all meetings. Checking only the first part of the path would miss
    // this.
    EXPECT_EQ(repository.attachmentURL(meeting, MeetingAttachment{.relativePath = "attachments/../../x.pdf"}),
              std::nullopt);
}

TEST(MeetingRepositoryPaths, ARecordedFileReachedThroughASymbolicLinkIsRefused) {
    test::TemporaryDirectory root;
    const MeetingRepository repository(root / "library", test::diskFiles());
    Meeting meeting = test::sampleMeeting();
    const auto folder = repository.directory(meeting.id);
    std::filesystem::create_directories(folder / "attachments");
    std::filesystem::create_directories(root / "outside");
    test::writeFile(root / "outside" / "take.m4a", "outside");
    // Two ways out through links: here the recorded file is itself a link, and in the next line a
    // folder on the way to it is. Neither path contains "..", so the text alone does not show it.
    std::filesystem::create_symlink(root / "outside" / "take.m4a", folder / "take.m4a");
    std::filesystem::create_symlink(root / "outside", folder / "audio");

    EXPECT_EQ(repository.audioURL(meeting, AudioArtifact{.relativePath = "take.m4a"}), std::nullopt);
    EXPECT_EQ(repository.audioURL(meeting, AudioArtifact{.relativePath = "audio/take.m4a"}), std::nullopt);
    // The file notes.pdf is not created in this test, so a missing file is no reason for refusal.
    // The same path is refused below once its folder is a link.
    EXPECT_EQ(repository.attachmentURL(meeting, MeetingAttachment{.relativePath = "attachments/notes.pdf"}),
              folder / "attachments" / "notes.pdf");
    // Plain remove is enough because the folder is empty, and it has to go before a link can take
    // its name.
    std::filesystem::remove(folder / "attachments");
    std::filesystem::create_symlink(root / "outside", folder / "attachments");
    EXPECT_EQ(repository.attachmentURL(meeting, MeetingAttachment{.relativePath = "attachments/notes.pdf"}),
              std::nullopt);
}

TEST(MeetingRepositoryDefaultRoot, IsTheUsersDataFolder) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied into strings before the first setenv, because the pointers from getenv may no longer
    // be valid once the environment changes.
    const std::optional<std::string> data = savedData ? std::optional<std::string>(savedData) : std::nullopt;
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;

    // The environment belongs to the whole process. The checks that follow are EXPECT and not
    // ASSERT, so a failing one does not return early and skip the restoring at the end.
    setenv("HOME", "/home/ada", 1);
    setenv("XDG_DATA_HOME", "/data/ada", 1);
    EXPECT_EQ(MeetingRepository::defaultRoot(), "/data/ada/Nolt");
    // A relative XDG_DATA_HOME is treated as if it were not set, and the path under HOME is used.
    // Otherwise the library would depend on the current directory.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(MeetingRepository::defaultRoot(), "/home/ada/.local/share/Nolt");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(MeetingRepository::defaultRoot(), "/home/ada/.local/share/Nolt");

    // A variable that was not set before is removed again rather than set to an empty text.
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    data ? setenv("XDG_DATA_HOME", data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace nolt

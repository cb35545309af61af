// The tolerant, lock-free reader of the library that every other program uses.
#include "StorageTestSupport.h"

#include "core/storage/LibraryReader.h"
#include "core/storage/StorageDefaults.h"
#include "core/text/CaseMapping.h"
#include "support/DiskFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace nolt {
namespace {

using test::writeFile;

// A library folder written by hand, and a reader over it that counts its pauses.
struct ReaderLibrary {
    test::TemporaryDirectory folder;
    // Declaration order matters here: files is built over disk, and reader takes files and a pause
    // callback that appends to pauses, so all three must be constructed before reader.
    PosixFileSystem disk;
    FaultInjectingFileSystem files{disk};
    std::vector<double> pauses;
    // The callback records the requested delay instead of sleeping, so retry tests run at full
    // speed and can compare the exact pauses. It captures this, so a ReaderLibrary has to stay
    // where it was constructed.
    LibraryReader reader{folder.path(), StorageDefaults::LibraryReader::retries,
                         StorageDefaults::LibraryReader::retryDelay, files,
                         [this](double seconds) { pauses.push_back(seconds); }};

    // Returns the folder's path and creates it on disk as a side effect, so a bare call is enough
    // to set up an empty meeting folder. Calling it again for the same name is harmless.
    std::filesystem::path meetingFolder(std::string_view name) {
        const auto path = folder.path() / "meetings" / std::string(name);
        std::filesystem::create_directories(path);
        return path;
    }
    // Takes a path relative to the library root and creates missing parents, so
    // "local/onboarding.json" works in an empty library. The bytes go in as given, which lets
    // tests store damaged documents.
    void write(std::string_view relative, std::string_view bytes) {
        const auto path = folder.path() / std::string(relative);
        std::filesystem::create_directories(path.parent_path());
        writeFile(path, bytes);
    }
};

// Builds the JSON by joining text, without escaping, so titles must not hold quotes or
// backslashes. std::to_string writes a double with six decimals: 1 becomes 1.000000, still a valid
// JSON number.
std::string meetingDocument(const UUID& id, std::string_view title, double createdAt,
                            std::optional<double> startedAt = std::nullopt) {
    std::string text = R"({"id":")" + id.text() + R"(","title":")" + std::string(title) + R"(","createdAt":)" +
                       std::to_string(createdAt);
    // Without a start time the key is left out altogether rather than written as null.
    if (startedAt) {
        text += R"(,"startedAt":)" + std::to_string(*startedAt);
    }
    return text + "}";
}

TEST(LibraryReaderEntries, ListMeetingDocumentsWithTheirFingerprints) {
    ReaderLibrary library;
    const UUID lower = UUID::random();
    const UUID linked = UUID::random();
    // The folder name is in lower case while the document holds id.text(); the entry must still
    // carry the same UUID.
    writeFile(library.meetingFolder(CaseMapping::lowercased(lower.text())) / "meeting.json",
              meetingDocument(lower, "Lower", 1));
    // The link's target lies outside the meeting's folder but inside the library root, which is
    // allowed. Links that leave the root are refused in a later test.
    writeFile(library.folder / "elsewhere.json", meetingDocument(linked, "Linked", 2));
    std::filesystem::create_symlink(library.folder / "elsewhere.json",
                                    library.meetingFolder(linked.text()) / "meeting.json");
    // From here on come the folders that must be skipped: a dotted name without and with a
    // document, a name that is no UUID, a meeting.json that is a directory, and a UUID folder with
    // no document. Seven folders exist and two are listed.
    library.meetingFolder("." + UUID::random().text());
    writeFile(library.meetingFolder("." + UUID::random().text()) / "meeting.json", "{}");
    writeFile(library.meetingFolder("not-a-uuid") / "meeting.json", "{}");
    std::filesystem::create_directories(library.meetingFolder(UUID::random().text()) / "meeting.json");
    library.meetingFolder(UUID::random().text());

    std::vector<LibraryReader::Entry> entries = library.reader.entries();

    // The ids are random and a directory listing has no promised order, so both sides are sorted
    // before they are compared.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::vector<UUID> ids{lower, linked};
    std::sort(ids.begin(), ids.end());
    // This has to be an assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, ids[0]);
    EXPECT_EQ(entries[1].id, ids[1]);
    const auto& linkedEntry = entries[0].id == linked ? entries[0] : entries[1];
    // The fingerprint is that of the link's target, so a change to the target shows, while the url
    // below keeps the path of the link itself.
    EXPECT_EQ(linkedEntry.fingerprint, LibraryReader::fingerprint(library.folder / "elsewhere.json", library.files));
    EXPECT_EQ(linkedEntry.url, library.folder / "meetings" / linked.text() / "meeting.json");
    EXPECT_TRUE(library.pauses.empty());
}

TEST(LibraryReaderEntries, AnAtomicRewriteOfTheSameSizeChangesTheFingerprint) {
    ReaderLibrary library;
    const UUID id = UUID::random();
    const auto file = library.meetingFolder(id.text()) / "meeting.json";
    // Both titles have four letters, so the two documents are equally long and size alone cannot
    // reveal the rewrite.
    writeFile(file, meetingDocument(id, "AAAA", 1));
    const auto before = LibraryReader::fingerprint(file, library.files);
    ASSERT_TRUE(library.files.replaceAtomically(file, meetingDocument(id, "BBBB", 1)));
    // Size and perhaps time agree; the inode always tells the two files apart.
    const auto after = LibraryReader::fingerprint(file, library.files);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->size, after->size);
    EXPECT_NE(before->inode, after->inode);
    EXPECT_NE(*before, *after);
    // A directory has no fingerprint, even though it exists.
    EXPECT_FALSE(LibraryReader::fingerprint(file.parent_path(), library.files));
}

TEST(LibraryReaderMeeting, RetriesAnUnreadableDocumentThenFallsBackToItsBackup) {
    struct Case {
        const char* name;
        std::optional<std::string> document;
        std::optional<std::string> backup;
        // Counts the attempts after the first one. With 3 the document is read four times with
        // three pauses in between; zero and negative values both mean a single attempt.
        int retries;
        std::optional<std::string> title;
        std::size_t pauses;
    };
    const UUID id = UUID::random();
    const std::string good = meetingDocument(id, "Backup", 1);
    // An unreadable document is retried, then replaced by its backup. Valid JSON with an id of the
    // wrong kind counts as unreadable too. A missing document is different: there is no meeting,
    // no pause, and the backup is left alone.
    const Case cases[] = {
        {"readable document", meetingDocument(id, "Current", 1), good, 3, "Current", 0},
        {"zero bytes, readable backup", "", good, 3, "Backup", 3},
        {"id of the wrong kind, no backup", R"({"id":7})", std::nullopt, 3, std::nullopt, 3},
        {"no document, only a backup", std::nullopt, good, 3, std::nullopt, 0},
        {"no retries", "", good, 0, "Backup", 0},
        {"negative retries", "", good, -2, "Backup", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderLibrary library;
        library.reader.retries = c.retries;
        const auto folder = library.meetingFolder(id.text());
        if (c.document) {
            writeFile(folder / "meeting.json", *c.document);
        }
        if (c.backup) {
            writeFile(folder / "meeting.backup.json", *c.backup);
        }
        // Taken after the setup, so that the difference below covers the opens of this one lookup.
        const int opensBefore = library.files.calls(FileOperation::open);

        const std::optional<LibraryMeeting> meeting = library.reader.meeting(id);

        EXPECT_EQ(meeting ? std::optional<std::string>(meeting->title) : std::nullopt, c.title);
        // Expects c.pauses entries of 0.02 each. Without retries the vector is empty and its fill
        // value plays no part.
        EXPECT_EQ(library.pauses, std::vector<double>(c.pauses, c.retries > 0 ? 0.02 : 0));
        // Picks the rows that had a document but ended with the backup. With 3 retries that is
        // four reads of the document and one of the backup, 3 + 2 = 5 opens; with -2 it is 0 + 2 =
        // 2.
        if (c.document && c.title == "Backup") {
            // Every attempt reads the document again; then the backup once.
            EXPECT_EQ(library.files.calls(FileOperation::open) - opensBefore, std::max(c.retries, 0) + 2);
        }
    }
}

// The lookup starts from a UUID and not from a listing, so it must find the folder whichever
// letter case its name uses.
TEST(LibraryReaderMeeting, FindsAFolderNamedInLowerCase) {
    ReaderLibrary library;
    const UUID id = UUID::random();
    writeFile(library.meetingFolder(CaseMapping::lowercased(id.text())) / "meeting.json",
              meetingDocument(id, "Lower", 1));
    ASSERT_TRUE(library.reader.meeting(id));
    EXPECT_EQ(library.reader.meeting(id)->title, "Lower");
}

TEST(LibraryReaderMeeting, AFolderThatLeadsOutOfTheLibraryIsNeitherListedNorRead) {
    struct Case {
        std::string name;
        // Makes the meeting's entry `folder` from its document, with files in `outside`.
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& outside,
                           const std::string& document)>
            make;
    };
    const std::vector<Case> cases = {
        {"the folder is a link",
         [](const auto& folder, const auto& outside, const std::string& document) {
             // The document is valid in itself, so only its location can be the reason for leaving
             // it out.
             writeFile(outside / "meeting.json", document);
             std::filesystem::create_directory_symlink(outside, folder);
         }},
        {"meeting.json is a link out of the library",
         [](const auto& folder, const auto& outside, const std::string& document) {
             writeFile(outside / "elsewhere.json", document);
             std::filesystem::create_directories(folder);
             std::filesystem::create_symlink(outside / "elsewhere.json", folder / "meeting.json");
         }},
        {"the backup is a link out of the library",
         [](const auto& folder, const auto& outside, const std::string& document) {
             writeFile(outside / "elsewhere.json", document);
             std::filesystem::create_directories(folder);
             // The damaged document pushes the reader towards the backup, which is the link under
             // test here.
             writeFile(folder / "meeting.json", "{damaged");
             std::filesystem::create_symlink(outside / "elsewhere.json", folder / "meeting.backup.json");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderLibrary library;
        test::TemporaryDirectory outside;
        const UUID id = UUID::random();
        // Only the parent is made. meetingFolder would create the meeting's own folder as a real
        // directory, and the first case needs that name free for its link.
        std::filesystem::create_directories(library.folder / "meetings");
        c.make(library.folder / "meetings" / id.text(), outside.path(), meetingDocument(id, "Linked", 1));
        // This holds for the third case as well, although its meeting.json is a plain file inside
        // the library.
        EXPECT_TRUE(library.reader.entries().empty());
        EXPECT_FALSE(library.reader.meeting(id));
        EXPECT_TRUE(library.reader.allMeetings().empty());
    }
}

// A meeting sorts by its start time if it has one, otherwise by its creation time. "Started late"
// was created at 50 but started at 900, so it comes before the two at 500 and the one at 100.
TEST(LibraryReaderMeeting, AllMeetingsComeNewestFirstAndTiesKeepTheirOrder) {
    ReaderLibrary library;
    const struct {
        const char* title;
        double createdAt;
        std::optional<double> startedAt;
    } meetings[] = {{"Old", 100, std::nullopt},
                    {"Started late", 50, 900},
                    {"New", 500, std::nullopt},
                    {"Also new", 500, std::nullopt}};
    for (const auto& meeting : meetings) {
        const UUID id = UUID::random();
        writeFile(library.meetingFolder(id.text()) / "meeting.json",
                  meetingDocument(id, meeting.title, meeting.createdAt, meeting.startedAt));
    }
    // A fifth folder whose document cannot be decoded and has no backup. It is dropped without
    // spoiling the other four.
    library.write("meetings/" + UUID::random().text() + "/meeting.json", "{broken");

    std::vector<std::string> titles;
    for (const LibraryMeeting& meeting : library.reader.allMeetings()) {
        titles.push_back(meeting.title);
    }

    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Started late");
    EXPECT_EQ(titles[3], "Old");
    // The two of the same time keep the listing order.
    std::vector<std::string> listed;
    // The folder names are random, so the order of the tied pair cannot be written down
    // beforehand. It is taken from the reader's own listing and compared with the middle two
    // titles.
    for (const auto& entry : library.reader.entries()) {
        if (auto meeting = library.reader.meeting(entry.url); meeting && meeting->date() == Timestamp(500)) {
            listed.push_back(meeting->title);
        }
    }
    EXPECT_EQ((std::vector<std::string>{titles[1], titles[2]}), listed);
}

TEST(LibraryReaderTombstones, AreSeenOnlyWhereNoDocumentIs) {
    ReaderLibrary library;
    const UUID live = UUID::random();
    const UUID deleted = UUID::random();
    // An empty object is no complete meeting, yet the mere presence of meeting.json outweighs the
    // tombstone beside it.
    writeFile(library.meetingFolder(live.text()) / "meeting.json", "{}");
    writeFile(library.meetingFolder(live.text()) / "tombstone.json", "{}");
    // The content is not JSON, which shows that the tombstone's existence is what counts. An id
    // with no folder at all is not tombstoned either.
    writeFile(library.meetingFolder(deleted.text()) / "tombstone.json", "whatever it holds");
    EXPECT_FALSE(library.reader.isTombstoned(live));
    EXPECT_TRUE(library.reader.isTombstoned(deleted));
    EXPECT_FALSE(library.reader.isTombstoned(UUID::random()));
}

class LibraryReaderFolders : public test::PinnedLocaleTest {
protected:
    // Asks the reader afresh on each call, so a test can change the files between calls and see
    // the effect.
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const LibraryFolder& folder : library.reader.folders()) {
            found.push_back(folder.name);
        }
        return found;
    }

    ReaderLibrary library;
};

TEST_F(LibraryReaderFolders, AreReadForgivinglyAndShownInTheFileBrowsersOrder) {
    // Seven folders go in and five come out. The one with an invalid id and the deleted one
    // vanish, an unknown key is ignored, names are trimmed, and a blank or numeric name becomes
    // "Untitled folder". The numbers in names compare by value, so 9 precedes 10, and letter case
    // does not separate the two.
    library.write("folders.json", R"({"folders":[{"id":"nope","name":"Dropped"},)"
                                  R"({"id":"1B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Folder 10"},)"
                                  R"({"id":"2B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":" folder 9 "},)"
                                  R"({"id":"3B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Alpha","color":"red"},)"
                                  R"({"id":"4B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Gone","deletedAt":5},)"
                                  R"({"id":"5B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"   "},)"
                                  R"({"id":"6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":42}]})");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Alpha", "folder 9", "Folder 10", "Untitled folder", "Untitled folder"}));
    // Lookup by name trims the text and ignores both case and accents, so this finds "Alpha".
    ASSERT_TRUE(library.reader.folder(" \u00C4LPHA "));
    EXPECT_EQ(library.reader.folder(" \u00C4LPHA ")->name, "Alpha");
    // Blank text matches nothing, not even the folders whose own names are blank.
    EXPECT_FALSE(library.reader.folder("   "));
    EXPECT_FALSE(library.reader.folder("Gone"));
}

TEST_F(LibraryReaderFolders, FallBackToTheBackupOnlyWhenTheListCannotBeDecoded) {
    const std::string backup = R"({"folders":[{"id":"1B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Saved"}]})";
    library.write("folders.backup.json", backup);
    // An empty object and a null list both decode, as a list with no folders, so the backup is not
    // consulted. Only a missing, cut-off or wrongly typed list brings "Saved" back.
    const struct {
        const char* name;
        std::optional<std::string> document;
        std::vector<std::string> names;
    } cases[] = {
        {"missing", std::nullopt, {"Saved"}},
        {"half-written", R"({"folders":[{"id")", {"Saved"}},
        {"folders of the wrong kind", R"({"folders":"x"})", {"Saved"}},
        {"an empty object wins", "{}", {}},
        {"null folders win", R"({"folders":null})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The library is shared by all rows, so the previous row's list must go first. Removing a
        // file that is not there is no error.
        std::filesystem::remove(library.folder / "folders.json");
        if (c.document) {
            library.write("folders.json", *c.document);
        }
        EXPECT_EQ(names(), c.names);
    }
}

TEST(LibraryReaderSettings, ReadOnlyTheirOwnKeyAndLetTheBackupDecideAWrongKind) {
    // The fallback is decided for each key. In the third row "yes" is no truth value, so the
    // backup supplies true, while "Ada" still comes from the main file. A blank name is readable
    // text and therefore final: it gives no name instead of "Grace". Where neither file has a
    // usable value, the results are false and no name.
    const struct {
        const char* name;
        std::string settings;
        std::optional<std::string> backup;
        bool materials;
        std::optional<std::string> yourName;
    } cases[] = {
        {"both keys", R"({"includeMeetingMaterialsInAI":true,"yourName":"  Ada \n"})", std::nullopt, true, "Ada"},
        {"blank name wins over the backup", R"({"yourName":"   "})", R"({"yourName":"Grace"})", false, std::nullopt},
        {"text where a truth value belongs", R"({"includeMeetingMaterialsInAI":"yes","yourName":"Ada"})",
         R"({"includeMeetingMaterialsInAI":true})", true, "Ada"},
        {"wrong kind and no backup", R"({"includeMeetingMaterialsInAI":1,"yourName":5})", std::nullopt, false,
         std::nullopt},
        {"not JSON", "settings", R"({"yourName":"Grace"})", false, "Grace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderLibrary library;
        library.write("settings.json", c.settings);
        if (c.backup) {
            library.write("settings.backup.json", *c.backup);
        }
        EXPECT_EQ(library.reader.includesMeetingMaterials(), c.materials);
        EXPECT_EQ(library.reader.yourName(), c.yourName);
    }
}

TEST(LibraryReaderDemo, IsFoundByOnboardingOrByItsRecording) {
    ReaderLibrary library;
    const UUID demo = UUID::random();
    EXPECT_TRUE(library.reader.demoMeetingIDs().empty());
    // The entry that is no UUID is dropped and the valid one beside it is kept.
    library.write("local/onboarding.json", R"({"demoMeetingIDs":[")" + demo.text() + R"(","not a uuid"]})");
    library.write("local/onboarding.backup.json",
                  R"({"step":"done","demoMeetingIDs":[")" + CaseMapping::lowercased(demo.text()) + R"("]})");
    EXPECT_EQ(library.reader.demoMeetingIDs(), std::set<UUID>{demo});
    // A null list is a readable answer meaning none, so the backup, which still names the demo, is
    // not used.
    library.write("local/onboarding.json", R"({"demoMeetingIDs":null})");
    EXPECT_TRUE(library.reader.demoMeetingIDs().empty());

    // Builds a meeting that differs from a default one only in its single recording.
    const auto withRecording = [](std::string path) {
        LibraryMeeting meeting;
        meeting.audio.push_back(LibraryMeeting::Audio{.relativePath = std::move(path)});
        return meeting;
    };
    EXPECT_TRUE(LibraryReader::looksLikeDemo(withRecording("demo-product-launch-sync.m4a")));
    // The file name must match exactly: other capitals, a leading folder or having no recording at
    // all each rule the meeting out.
    EXPECT_FALSE(LibraryReader::looksLikeDemo(withRecording("Demo-Product-Launch-Sync.m4a")));
    EXPECT_FALSE(LibraryReader::looksLikeDemo(withRecording("audio/demo-product-launch-sync.m4a")));
    EXPECT_FALSE(LibraryReader::looksLikeDemo(LibraryMeeting()));
}

TEST(LibraryReader, NeverChangesTheLibrary) {
    ReaderLibrary library;
    const UUID id = UUID::random();
    // The setup is damaged on purpose, so that the calls below go through the retries and
    // fallbacks, where a reader might be tempted to repair something.
    library.write("meetings/" + id.text() + "/meeting.json", "");
    library.write("meetings/" + id.text() + "/meeting.backup.json", meetingDocument(id, "Backup", 1));
    library.write("folders.json", "{");
    library.write("settings.json", "[");
    library.write("local/onboarding.json", "");
    // Must come after the last setup write, or the comparison at the end would report the setup
    // itself.
    const auto before = test::snapshotOf(library.folder.path());

    (void)library.reader.allMeetings();
    (void)library.reader.meeting(UUID::random());
    (void)library.reader.isTombstoned(id);
    (void)library.reader.folders();
    (void)library.reader.yourName();
    (void)library.reader.demoMeetingIDs();

    EXPECT_EQ(test::snapshotOf(library.folder.path()), before);
    // The setup writes with writeFile and not through library.files, so these counts belong to the
    // reader alone. They also catch a rewrite that leaves identical content behind.
    EXPECT_EQ(library.files.calls(FileOperation::rename), 0);
    EXPECT_EQ(library.files.calls(FileOperation::write), 0);
}

TEST(LibraryReaderPaths, FollowTheLibraryLayout) {
    const LibraryReader reader("/library", 3, 0.02, test::diskFiles());
    EXPECT_EQ(reader.meetingsDirectory(), "/library/meetings");
    EXPECT_EQ(reader.localDirectory(), "/library/local");
    EXPECT_EQ(reader.indexURL(), "/library/local/index.sqlite");
    // Reader and repository must agree on the default root, or other programs would look in a
    // different folder from the one being written.
    EXPECT_EQ(LibraryReader::defaultRoot(), MeetingRepository::defaultRoot());
    // A library folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(reader.entries().empty());
}

}  // namespace
}  // namespace nolt

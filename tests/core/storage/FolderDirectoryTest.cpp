// The folder list document, folder-name and tag rules, and its file in the library.
#include "StorageTestSupport.h"

#include "core/json/JSONDocument.h"
#include "core/model/MeetingTags.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/StorageNotices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace nolt {
namespace {

using test::readFile;
using test::writeFile;

// The two times differ so that a check of modifiedAt can tell whether a change stamped the folder
// or left it alone.
constexpr Timestamp kFolderCreated{800'000'000};
constexpr Timestamp kLater{810'000'000};

using FolderOrderLocale = test::PinnedLocaleTest;

std::vector<std::string> namesOf(const std::vector<MeetingFolder>& folders) {
    std::vector<std::string> names;
    for (const MeetingFolder& folder : folders) {
        names.push_back(folder.name);
    }
    return names;
}

// For documents that should be accepted, since both results are unwrapped without a check. The
// refusal of an array root is tested by calling fromJSON directly.
FolderDirectory read(std::string_view text) {
    return FolderDirectory::fromJSON(JSONDocument::parse(text).value().root()).value();
}

// Returns the encoded text itself, so that comparisons cover key order and not just content.
std::string written(const FolderDirectory& directory) { return DocumentCoding::encoded(directory).value(); }

// Runs each text through both rules side by side. They share the folding and trimming of white
// space, and differ in the leading hash and in the length limit: 60 characters for a tag, 80 for a
// folder.
TEST(FolderNames, AreNormalisedLikeTagsButKeepAHashAndEightyCharacters) {
    const std::string seventy(70, 'a');
    // This is 61 characters with the space in place 60, so cutting it as a tag leaves a trailing
    // space. The expected tag keeps that space: trimming happens before the cut, not after.
    const std::string tagCutAtSpace = std::string(59, 'b') + " c";
    const std::string hundred(100, 'x');
    // An empty optional means that nothing usable is left of the text as a tag or as a folder
    // name.
    struct Case {
        std::string text;
        std::optional<std::string> tag;
        std::optional<std::string> folder;
    };
    // For tags, leading hashes and spaces are stripped together, so "# #x" gives "x" and "# #"
    // gives nothing. The last case counts an e with its combining accent as one character: the tag
    // is that letter plus 59 more, the folder that letter plus 79, and the z is cut.
    const Case cases[] = {
        {"  ##  Project   Alpha \n", "Project Alpha", "## Project Alpha"},
        {"#", std::nullopt, "#"},
        {"   ", std::nullopt, std::nullopt},
        {"# #", std::nullopt, "# #"},
        {"# #x", "x", "# #x"},
        {seventy, std::string(60, 'a'), seventy},
        {tagCutAtSpace, std::string(59, 'b') + " ", tagCutAtSpace},
        {"  Q3\tplanning  ", "Q3 planning", "Q3 planning"},
        {"#design", "design", "#design"},
        {hundred, std::string(60, 'x'), std::string(80, 'x')},
        {"e\u0301" + std::string(79, 'e') + "z", ("e\u0301" + std::string(59, 'e')), "e\u0301" + std::string(79, 'e')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MeetingTags::normalize(c.text), c.tag);
        EXPECT_EQ(MeetingFolder::normalize(c.text), c.folder);
    }
}

// Case, accents and a leading hash do not count in a tag's key, so the first three spellings are
// one tag and the first of them stays.
TEST(MeetingTagsRules, DropRepeatsByKeyAndMatchByKey) {
    EXPECT_EQ(MeetingTags::normalize(std::vector<std::string>{"Café", "cafe", "#CAFE", "Notes"}),
              (std::vector<std::string>{"Café", "Notes"}));
    EXPECT_TRUE(MeetingTags::matches({"Cafe"}, "#café"));
    // The stored tag is compared as it stands, so its leading space prevents a match. The wanted
    // tag is normalised first, and one that comes to nothing matches nothing.
    EXPECT_FALSE(MeetingTags::matches({" cafe"}, "cafe"));
    EXPECT_FALSE(MeetingTags::matches({"cafe"}, " # "));
}

// The order depends on the locale, hence the fixture that pins it. Numbers compare by value and
// case is ignored, so "folder 2" comes before "Folder 10".
TEST_F(FolderOrderLocale, LiveFoldersShowInTheFileBrowsersOrder) {
    FolderDirectory directory;
    for (const char* name : {"Folder 10", "folder 2", "Archive", "Gone"}) {
        ASSERT_TRUE(directory.create(name, "MAC-1", kFolderCreated));
    }
    // Folders are appended as they are created, so index 3 is "Gone" and index 0 is "Folder 10".
    ASSERT_TRUE(directory.deleteFolder(directory.folders[3].id, "MAC-1", kLater));
    EXPECT_EQ(namesOf(directory.live()), (std::vector<std::string>{"Archive", "folder 2", "Folder 10"}));
    // Lookup by name normalises the text and ignores case. Deleted folders and blank names find
    // nothing.
    EXPECT_EQ(directory.folder("  FOLDER   10 ")->id, directory.folders[0].id);
    EXPECT_FALSE(directory.folder("Gone"));
    EXPECT_FALSE(directory.folder(" \t"));
}

TEST(FolderDirectoryChanges, KeepNamesDistinctAndStampEachChange) {
    FolderDirectory directory;
    const MeetingFolder work = directory.create("work", "MAC-1", kFolderCreated).value();
    // A new folder counts as modified at the moment it was created, by the device that created it.
    EXPECT_EQ(work, MeetingFolder(work.id, "work", kFolderCreated, kFolderCreated, "MAC-1"));
    // Names clash when they differ just in case or accents, so this is refused while "work" is
    // live.
    EXPECT_FALSE(directory.create("Wórk", "MAC-1", kFolderCreated));
    EXPECT_FALSE(directory.create("  ", "MAC-1", kFolderCreated));

    // A folder does not clash with its own name, so a change of case alone is accepted and
    // stamped.
    EXPECT_TRUE(directory.rename(work.id, "Work", "MAC-2", kLater));
    EXPECT_EQ(directory.folders[0].name, "Work");
    EXPECT_EQ(directory.folders[0].modifiedAt, kLater);
    EXPECT_EQ(directory.folders[0].modifiedBy, "MAC-2");
    // After trimming, the name is what it was. The call succeeds, but the time of 820'000'000 must
    // not be stored, or a rename that changed nothing would look like a newer change.
    EXPECT_TRUE(directory.rename(work.id, " Work ", std::nullopt, Timestamp(820'000'000)));
    EXPECT_EQ(directory.folders[0].modifiedAt, kLater);
    // Canonically equivalent spellings are the same name: nothing to stamp.
    const MeetingFolder cafe = directory.create("Caf\u00E9", "MAC-1", kFolderCreated).value();
    EXPECT_TRUE(directory.rename(cafe.id, "Cafe\u0301", "MAC-2", kLater));
    EXPECT_EQ(directory.folder(cafe.id)->name, "Caf\u00E9");
    EXPECT_EQ(directory.folder(cafe.id)->modifiedAt, kFolderCreated);

    const MeetingFolder other = directory.create("Other", "MAC-1", kFolderCreated).value();
    EXPECT_FALSE(directory.rename(other.id, "WORK", "MAC-1", kLater));
    EXPECT_FALSE(directory.rename(UUID::random(), "New", "MAC-1", kLater));

    // Deleting works once. Afterwards the id can no longer be looked up or renamed, yet the record
    // remains at index 0 with its deletion time and device.
    EXPECT_TRUE(directory.deleteFolder(work.id, "MAC-3", Timestamp(830'000'000)));
    EXPECT_FALSE(directory.deleteFolder(work.id, "MAC-3", Timestamp(830'000'000)));
    EXPECT_FALSE(directory.folder(work.id));
    EXPECT_FALSE(directory.rename(work.id, "Again", "MAC-1", kLater));
    EXPECT_EQ(directory.folders[0].deletedAt, Timestamp(830'000'000));
    EXPECT_EQ(directory.folders[0].deletedBy, "MAC-3");
    EXPECT_EQ(directory.folders[0].modifiedBy, "MAC-3");

    // The name is free again; the deleted record stays in the list.
    const MeetingFolder again = directory.create("work", "MAC-1", kLater).value();
    EXPECT_NE(again.id, work.id);
    // The four records are the deleted folder, the café one, "Other" and the new "work".
    EXPECT_EQ(directory.folders.size(), 4u);
}

TEST(FolderDirectoryJSON, KeepsWhatItCannotReadAndWritesItsOwnKeysInOrder) {
    // Four records: one without an id, one with damaged optional fields, one deleted with a null
    // name, and one whose name is a number. The first and last cannot be read as folders.
    const std::string stored =
        R"({"schemaVersion":1,"sync":{"v":1},"folders":[)"
        R"({"name":"No id"},)"
        R"({"color":"red","id":"6b0c2d3e-4f50-4a61-8b72-9c8d0e1f2a3b","name":"  Q3   plans ",)"
        R"("createdAt":"soon","deletedBy":7},)"
        R"({"id":"1B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":null,"createdAt":5,"modifiedAt":6,)"
        R"("deletedAt":7,"deletedBy":"MAC-1"},)"
        R"({"id":"2B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":12}]})";
    const FolderDirectory directory = read(stored);

    ASSERT_EQ(directory.folders.size(), 2u);
    EXPECT_EQ(directory.folders[0].name, "Q3 plans");
    // Unreadable text in createdAt and an absent modifiedAt both end as the zero time. The record
    // survives, as it does with a numeric deletedBy.
    EXPECT_EQ(directory.folders[0].createdAt, Timestamp());
    EXPECT_EQ(directory.folders[0].modifiedAt, Timestamp());
    EXPECT_EQ(directory.folders[0].deletedBy, std::nullopt);
    // A null name gets the placeholder, unlike a name of the wrong type, which makes the whole
    // record unreadable.
    EXPECT_EQ(directory.folders[1].name, "Untitled folder");
    EXPECT_TRUE(directory.folders[1].isDeleted());
    EXPECT_EQ(directory.unreadableRecords.size(), 2u);

    // Unknown keys come ahead of the known ones, both at the top level and in a folder. Version 1
    // is raised to 2, the id is written in upper case, and the unreadable records follow the
    // readable ones unchanged.
    EXPECT_EQ(written(directory),
              R"({"sync":{"v":1},"schemaVersion":2,"folders":[)"
              R"({"color":"red","id":"6B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Q3 plans",)"
              R"("createdAt":0,"modifiedAt":0},)"
              R"({"id":"1B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":"Untitled folder","createdAt":5,)"
              R"("modifiedAt":6,"deletedAt":7,"deletedBy":"MAC-1"},)"
              R"({"name":"No id"},{"id":"2B0C2D3E-4F50-4A61-8B72-9C8D0E1F2A3B","name":12}]})");
}

// A missing version, or one stored as text, reads as 2. A higher one is kept and written back as
// it was, so the file is not marked as older than it is.
TEST(FolderDirectoryJSON, ReadsTheVersionAndTheListForgivingly) {
    EXPECT_EQ(read("{}").schemaVersion, 2);
    EXPECT_EQ(read(R"({"schemaVersion":"3"})").schemaVersion, 2);
    EXPECT_EQ(read(R"({"schemaVersion":3,"folders":"none"})").schemaVersion, 3);
    EXPECT_TRUE(read(R"({"folders":{"id":"x"}})").folders.empty());
    EXPECT_EQ(written(read(R"({"schemaVersion":3})")), R"({"schemaVersion":3,"folders":[]})");
    EXPECT_FALSE(FolderDirectory::fromJSON(JSONDocument::parse("[]").value().root()));
}

// The steps build on each other: two writes leave a file and its backup, then the file fails to
// open, is damaged alone, and is finally damaged together with its backup.
TEST(FolderDirectoryFile, IsLoadedWithItsBackupAndNeverReplacedWhileUnreadable) {
    test::ScratchLibrary library;
    EXPECT_EQ(library.repository.loadFolders().value, FolderDirectory());

    FolderDirectory directory;
    directory.create("Clients", "MAC-1", kFolderCreated);
    ASSERT_TRUE(library.repository.writeFolders(directory));
    // The second write is needed for the backup, which then holds the first version with "Clients"
    // alone.
    directory.create("Hiring", "MAC-1", kFolderCreated);
    ASSERT_TRUE(library.repository.writeFolders(directory));
    EXPECT_EQ(library.repository.loadFolders().value, directory);

    // A read that fails without damage (no descriptor left) leaves the newer file in place.
    const std::string newest = readFile(library.repository.foldersURL());
    // Makes the next open fail once. The load after it succeeds again, which shows that the failed
    // one did not swap in the older backup.
    library.files.failNth(FileOperation::open, 1, EMFILE);
    const auto unread = library.repository.loadFolders();
    EXPECT_EQ(unread.value, FolderDirectory());
    EXPECT_EQ(unread.notice, StorageNotices::unreadable("folders.json"));
    EXPECT_EQ(readFile(library.repository.foldersURL()), newest);
    EXPECT_EQ(library.repository.loadFolders().value, directory);

    writeFile(library.repository.foldersURL(), "{\"folders\":[");
    const auto restored = library.repository.loadFolders();
    // The backup is one write behind, so "Hiring" is lost and the notice tells that a restore took
    // place.
    EXPECT_EQ(namesOf(restored.value.folders), std::vector<std::string>{"Clients"});
    EXPECT_EQ(restored.notice, StorageNotices::restored("folders.json"));

    // Damaged, and the backup too: the list reads as empty, and saving keeps the file aside.
    writeFile(library.repository.foldersURL(), "{\"folders\":[");
    writeFile(MeetingRepository::backupURL(library.repository.foldersURL()), "");
    const auto lost = library.repository.loadFolders();
    EXPECT_EQ(lost.value, FolderDirectory());
    EXPECT_EQ(lost.notice, StorageNotices::unreadable("folders.json"));
    FolderDirectory fresh;
    fresh.create("New", "MAC-1", kLater);
    const auto saved = library.repository.writeFolders(fresh);
    ASSERT_TRUE(saved) << saved.error().message();
    // Saving over a damaged file succeeds but carries a notice.
    ASSERT_TRUE(saved->notice);
    EXPECT_EQ(library.repository.loadFolders().value, fresh);
    // Collects the contents of the files set aside. The comparison demands exactly one, holding
    // the damaged bytes unchanged.
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(library.folder.path())) {
        if (entry.path().filename().string().starts_with("folders.damaged-")) kept.push_back(readFile(entry.path()));
    }
    EXPECT_EQ(kept, std::vector<std::string>{"{\"folders\":["});
}

}  // namespace
}  // namespace nolt

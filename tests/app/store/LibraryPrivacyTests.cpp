// The library is the person's alone: what the store creates is private whatever the umask, an
// older library is made private once when it opens, and a meeting folder that leads out of the
// library through a link is refused rather than read, written or emptied.
#include "StoreFixture.h"

#include "support/FileModes.h"

#include <functional>
#include <map>

namespace nolt {
namespace {

using LibraryPrivacy = test::StoreFixture;
namespace fs = std::filesystem;

// Gives `root` and everything below it (links not followed) the modes an older library was
// made with under umask 022.
void loosenLibraryModes(const fs::path& root) {
    fs::permissions(root, fs::perms(0755));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_symlink()) continue;
        fs::permissions(entry.path(), fs::perms(entry.is_directory() ? 0755 : 0644));
    }
}

// Every name below `folder` with its content ("" for a folder), links not followed.
std::map<std::string, std::string> privacyTreeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        tree[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? test::readFile(entry.path()) : "";
    }
    return tree;
}

TEST_F(LibraryPrivacy, whatTheStoreCreatesIsTheOwnersAloneUnderAnOpenUmask) {
    const test::ScopedUmask open022(022);
    open();
    Meeting made = store->create(MeetingCaptureMode::thisComputer);
    made.title = "Budget";
    store->update(made, MeetingStore::SaveTiming::immediate);
    ASSERT_TRUE(store->createFolder("Projects"));
    store->setSettings(store->settings().get());
    store->flushPendingSaves();
    store->finishWrites();
    ASSERT_TRUE(fs::exists(meetingFile(made.id)));
    ASSERT_TRUE(fs::exists(stateFile(made.id)));
    ASSERT_TRUE(fs::exists(root / "folders.json"));
    ASSERT_TRUE(fs::exists(root / "settings.json"));
    ASSERT_TRUE(fs::exists(root / "local" / "device-settings.json"));
    EXPECT_EQ(test::entriesNotPrivate(root), std::vector<std::string>{});
}

TEST_F(LibraryPrivacy, anOlderLibraryIsMadePrivateOnceWhenItOpensWithoutFollowingLinks) {
    const Meeting kept = meetingAt(0, "Kept");
    writer.write(kept);
    put(root / "settings.json", "{}");
    put(root / "local" / "meeting-state" / (kept.id.text() + ".json"), R"({"schemaVersion":2,"state":"ready"})");
    put(root / "meetings" / kept.id.text() / "microphone-1-000.m4a", "audio");
    const fs::path outside = scratch / "outside";
    put(outside / "notes.txt", "not the library's");
    fs::create_symlink(outside / "notes.txt", root / "meetings" / kept.id.text() / "linked.txt");
    fs::create_directory_symlink(outside, root / "models");
    loosenLibraryModes(root);
    loosenLibraryModes(outside);

    open();
    // The recording found in its folder is written into its document after the list.
    store->finishWrites();
    EXPECT_TRUE(store->meeting(kept.id));
    EXPECT_EQ(test::entriesNotPrivate(root), std::vector<std::string>{});
    EXPECT_EQ(test::modeOf(outside), 0755u);
    EXPECT_EQ(test::modeOf(outside / "notes.txt"), 0644u);

    // Done once: what the person opens up again afterwards stays as they set it.
    fs::permissions(meetingFile(kept.id), fs::perms(0644));
    open();
    EXPECT_EQ(test::modeOf(meetingFile(kept.id)), 0644u);
}

TEST_F(LibraryPrivacy, aMeetingThatLeadsOutOfTheLibraryIsRefusedAndItsDeletionRemovesOnlyTheLink) {
    struct Case {
        std::string name;
        // Makes the meeting's entry in "meetings/" from its document, with what lies in `outside`.
        std::function<void(const fs::path& entry, const fs::path& outside, const std::string& document)> make;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"the folder is a link out of the library",
         [](const fs::path& entry, const fs::path& outside, const std::string& document) {
             put(outside / "meeting.json", document);
             put(outside / "microphone-1-000.m4a", "audio");
             fs::create_directory_symlink(outside, entry);
         },
         false},
        {"the folder is a link to a folder holding a tombstone",
         [](const fs::path& entry, const fs::path& outside, const std::string& document) {
             put(outside / "meeting.json", document);
             put(outside / "tombstone.json",
                 R"({"schemaVersion":2,"meetingID":")" + entry.filename().string() + R"(","deletedAt":1})");
             put(outside / "keep.txt", "mine");
             fs::create_directory_symlink(outside, entry);
         },
         false},
        {"meeting.json is a link out of the library",
         [](const fs::path& entry, const fs::path& outside, const std::string& document) {
             put(outside / "elsewhere.json", document);
             fs::create_directories(entry);
             fs::create_symlink(outside / "elsewhere.json", entry / "meeting.json");
         },
         false},
        {"meeting.json is a link to a file inside the library",
         [](const fs::path& entry, const fs::path&, const std::string& document) {
             const fs::path inside = entry.parent_path().parent_path() / "kept.json";
             put(inside, document);
             fs::create_directories(entry);
             fs::create_symlink(inside, entry / "meeting.json");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        fs::remove_all(root);
        const fs::path outside = scratch / "outside";
        fs::remove_all(outside);
        fs::create_directories(outside);
        const Meeting linked = meetingAt(0, "Linked");
        const fs::path entry = root / "meetings" / linked.id.text();
        fs::create_directories(root / "meetings");
        c.make(entry, outside, test::MeetingFileWriter::documentOf(linked));
        const std::map<std::string, std::string> before = privacyTreeOf(outside);

        open();
        EXPECT_EQ(store->meeting(linked.id) != nullptr, c.loads);
        const std::string notice = "The meeting in meetings/" + linked.id.text() +
                                   ": Nolt could not read meeting.json. The original file remains on disk; restore it "
                                   "from a backup.";
        EXPECT_EQ(store->recoveryNotices().get(), c.loads ? std::vector<std::string>{} : std::vector{notice});

        EXPECT_TRUE(store->remove(linked.id));
        EXPECT_FALSE(fs::is_symlink(entry));
        EXPECT_EQ(test::entryNames(entry), std::vector<std::string>{"tombstone.json"});
        EXPECT_EQ(privacyTreeOf(outside), before);
    }
}

}  // namespace
}  // namespace nolt

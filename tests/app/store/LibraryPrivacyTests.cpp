// The library is the person's alone: what the store creates is private whatever the umask, and
// an older library is made private once when it opens.
#include "StoreFixture.h"

#include "support/FileModes.h"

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
    EXPECT_TRUE(store->meeting(kept.id));
    EXPECT_EQ(test::entriesNotPrivate(root), std::vector<std::string>{});
    EXPECT_EQ(test::modeOf(outside), 0755u);
    EXPECT_EQ(test::modeOf(outside / "notes.txt"), 0644u);

    // Done once: what the person opens up again afterwards stays as they set it.
    fs::permissions(meetingFile(kept.id), fs::perms(0644));
    open();
    EXPECT_EQ(test::modeOf(meetingFile(kept.id)), 0644u);
}

}  // namespace
}  // namespace nolt

// The library is the person's alone: what the store creates is private whatever the umask.
#include "StoreFixture.h"

#include "support/FileModes.h"

namespace nolt {
namespace {

using LibraryPrivacy = test::StoreFixture;
namespace fs = std::filesystem;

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

}  // namespace
}  // namespace nolt

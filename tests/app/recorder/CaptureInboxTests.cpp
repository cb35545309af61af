// The received captures' inbox: beside the library, one per way and per library, the same for
// a root written with a trailing separator.
#include <gtest/gtest.h>

#include "app/recorder/CaptureInbox.h"
#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/RecorderDevicesCenter.h"
#include "core/base/SHA256.h"

namespace nolt {
namespace {

TEST(CaptureInbox, TheInboxLiesBesideItsLibraryNamedForTheWayAndTheLibrary) {
    const std::string digest = SHA256::hexDigest("/home/ada/Nolt").substr(0, 24);
    const struct {
        std::filesystem::path root;
        std::string_view way;
        std::filesystem::path inbox;
    } cases[] = {
        {"/home/ada/Nolt", "device", "/home/ada/.nolt-device-inbox-" + digest},
        {"/home/ada/Nolt/", "device", "/home/ada/.nolt-device-inbox-" + digest},
        {"/home/ada/./Nolt", "cloud", "/home/ada/.nolt-cloud-inbox-" + digest},
    };
    for (const auto& [root, way, inbox] : cases) {
        SCOPED_TRACE(root.string());
        EXPECT_EQ(CaptureInbox::folder(root, way), inbox);
    }
    EXPECT_NE(CaptureInbox::folder("/home/ada/Nolt", "device"), CaptureInbox::folder("/home/ada/Other", "device"));
    EXPECT_EQ(RecorderDevicesCenter::inboxFolder("/home/ada/Nolt"), CaptureInbox::folder("/home/ada/Nolt", "device"));
    EXPECT_EQ(RecorderCloudCenter::inboxFolder("/home/ada/Nolt"), CaptureInbox::folder("/home/ada/Nolt", "cloud"));
}

}  // namespace
}  // namespace nolt

#include "handoff/HandoffError.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

TEST(LocalHandoffError, CodesRunInTheFixedOrderAndEachHasItsSentence) {
    struct Case {
        LocalHandoffError error;
        std::int32_t code;
        const char* sentence;
    };
    const Case cases[] = {
        {LocalHandoffError::keychain(-25300), 0,
         "Nolt could not access its device key in the keyring. Unlock the keyring and try again."},
        {LocalHandoffError::invalidMessage, 1, "This handoff could not be verified. The recorder keeps its copy."},
        {LocalHandoffError::conflict, 2, "A different version of this recording is already on this computer."},
        {LocalHandoffError::incomplete, 3, "Some recording files have not arrived. Try sending again."},
        {LocalHandoffError::disconnected, 4, "The connection ended. Keep both apps open and try again."},
        {LocalHandoffError::timeout, 5, "The computer did not respond. Keep both apps open and try again."},
        {LocalHandoffError::notPaired, 6, "Pair this recorder with the computer before sending."},
        {LocalHandoffError::storageFull, 7, "There is not enough space to safely save this recording."},
        {LocalHandoffError::codeMismatch, 8,
         "The code did not match. Check the six digits on your computer and try again."},
        {LocalHandoffError::invitationExpired, 9, "Pairing expired on the computer. Start a new pairing there."},
        {LocalHandoffError::segmentUnverified, 10,
         "The recording could not be verified after transfer. The recorder keeps its copy."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(message(c.error), c.sentence);
        EXPECT_EQ(handoffMessage(c.error), c.sentence);
    }
}

TEST(LocalHandoffError, TheKeyringStatusIsKeptButNeverChangesTheSentence) {
    const LocalHandoffError damaged = LocalHandoffError::keychain(0);
    const LocalHandoffError locked = LocalHandoffError::keychain(-25300);
    EXPECT_EQ(damaged.status(), 0);
    EXPECT_EQ(locked.status(), -25300);
    EXPECT_EQ(damaged.code(), locked.code());
    EXPECT_NE(damaged, locked);
    EXPECT_EQ(message(damaged), message(locked));
    EXPECT_EQ(LocalHandoffError::timeout.status(), 0);
    EXPECT_EQ(HandoffError(LocalHandoffError::timeout), HandoffError(LocalHandoffError::timeout));
    EXPECT_NE(HandoffError(LocalHandoffError::timeout), HandoffError(LocalHandoffError::disconnected));
}

TEST(WatchTransferError, EachCaseHasItsSentence) {
    const std::pair<WatchTransferError, const char*> cases[] = {
        {WatchTransferError::invalidPacket, "The Watch transfer could not be verified. The Watch keeps its copy."},
        {WatchTransferError::conflict, "A different file already exists for this watch recording."},
        {WatchTransferError::missingFile, "A pending watch recording is missing a file."},
        {WatchTransferError::storageFull, "There is not enough space to safely save the watch recording."},
        {WatchTransferError::invalidCapture, "This recording cannot be transferred from the Watch."},
    };
    for (const auto& [error, sentence] : cases) EXPECT_EQ(handoffMessage(error), sentence);
}

}  // namespace
}  // namespace nolt

#include <gtest/gtest.h>

#include "app/store/LibraryActivity.h"

namespace nolt::test {
namespace {

TEST(LibraryActivity, busyMessageJoinsTheOperationsLeadInAndTheRefusedAction) {
    using Operation = LibraryActivity::Operation;
    const struct {
        Operation operation;
        LibraryBusyAction action;
        const char* message;
    } cases[] = {
        {Operation::backup, LibraryBusyAction::createMeeting,
         "Nolt is backing up your library. Wait for the backup to finish or cancel it, then create the meeting."},
        {Operation::restore, LibraryBusyAction::importRecordings,
         "Nolt is restoring your library from a backup. Wait for the restore to finish, then import the recordings "
         "again."},
        {Operation::backup, LibraryBusyAction::startRecording,
         "Nolt is backing up your library. Wait for the backup to finish or cancel it, then start recording."},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryActivity::busyMessage(c.operation, c.action), c.message);
}

}  // namespace
}  // namespace nolt::test

/*
 * Checks the wording that keeps library operations and other work apart, and the gate that applies
 * it. LibraryActivity covers both directions: busyMessage tells why an action must wait for a
 * running operation, and refusal tells why an operation cannot start. LibraryBusyGate looks at a
 * published operation and, while one runs, shows the message, logs the refusal and returns true.
 */
#include <gtest/gtest.h>

#include "app/store/LibraryActivity.h"
#include "app/store/LibraryBusyGate.h"
#include "app/store/StoreFixtures.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

TEST(LibraryActivity, busyMessageJoinsTheOperationsLeadInAndTheRefusedAction) {
    using Operation = LibraryActivity::Operation;
    // The lead-in depends on the operation and the ending on the action, so three rows cover both
    // operations and three endings. The backup text offers cancelling as well as waiting; the
    // restore text offers waiting alone.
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

TEST(LibraryActivity, refusalNamesTheFirstBusyThingForTheOperation) {
    using Operation = LibraryActivity::Operation;
    // Where two things are busy at once, recording and processing are each named ahead of
    // importing, so the person is given one thing to deal with.
    const struct {
        LibraryActivity activity;
        Operation operation;
        std::optional<std::string> refusal;
    } cases[] = {
        {{}, Operation::backup, std::nullopt},
        {{.recording = true, .importing = true},
         Operation::backup,
         "Nolt can't back up while a meeting is recording. Stop the recording, then try again."},
        {{.processing = true, .importing = true},
         Operation::restore,
         "Nolt can't restore a backup while a meeting is being processed. Wait for it to finish, then try again."},
        {{.importing = true},
         Operation::restore,
         "Nolt can't restore a backup while recordings are importing. Wait for the import to finish, then try "
         "again."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.activity.refusal(c.operation), c.refusal);
}

TEST(LibraryBusyGate, refusesOnlyWhileAnOperationRunsAndSaysWhy) {
    TemporaryDirectory folder;
    PosixFileSystem files;
    SystemClock clock;
    NoMirror mirror;
    DiagnosticLog log({.directory = folder.path()}, files, clock, mirror);
    // The gate is built on this value once, and setting it later changes the gate's answer.
    Published<std::optional<LibraryActivity::Operation>> operation;
    std::vector<std::string> shown;
    LibraryBusyGate gate(
        operation, [&](const std::string& message) { shown.push_back(message); }, log);

    for (LibraryBusyAction action :
         {LibraryBusyAction::startRecording, LibraryBusyAction::createMeeting, LibraryBusyAction::importRecordings}) {
        EXPECT_FALSE(gate.refuseWhileLibraryBusy(action));
    }
    // Flushed before it is read, so that an entry still waiting to be written would show up here.
    log.flush();
    EXPECT_TRUE(log.tail(5).empty());
    EXPECT_TRUE(shown.empty());

    operation.set(LibraryActivity::Operation::restore);
    EXPECT_TRUE(gate.refuseWhileLibraryBusy(LibraryBusyAction::startRecording));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Nolt is restoring your library from a backup. Wait for the restore to finish, then start recording.");
    log.flush();
    const std::vector<std::string> lines = log.tail(5);
    // One refusal makes one message and one log line, and the reason in the line is the running
    // operation, not the refused action.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("library.busyRefused"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"reason\":\"restore\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace nolt::test

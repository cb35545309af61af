#include "app/store/LibraryActivity.h"

namespace nolt {
namespace {

const char* leadIn(LibraryActivity::Operation operation) {
    switch (operation) {
        case LibraryActivity::Operation::backup:
            return "Nolt is backing up your library. Wait for the backup to finish or cancel it, then ";
        case LibraryActivity::Operation::restore:
            return "Nolt is restoring your library from a backup. Wait for the restore to finish, then ";
    }
    return "";
}

const char* phrase(LibraryBusyAction action) {
    switch (action) {
        case LibraryBusyAction::startRecording: return "start recording";
        case LibraryBusyAction::createMeeting: return "create the meeting";
        case LibraryBusyAction::importRecordings: return "import the recordings again";
    }
    return "";
}

}  // namespace

std::string LibraryActivity::busyMessage(Operation operation, LibraryBusyAction action) {
    return std::string(leadIn(operation)) + phrase(action) + ".";
}

}  // namespace nolt

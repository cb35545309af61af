/*
 * Joins the busy gate's sentences from fixed fragments: each switch supplies one part, and the two
 * public functions put the parts together. The lead-ins end in "then " and the phrases carry no
 * capital or full stop, so spaces and punctuation have to keep matching across the fragments.
 */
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
    // Reached only by a value outside the enumeration; without a default case, a compiler can warn
    // when an enumerator is left out.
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

const char* operationPhrase(LibraryActivity::Operation operation) {
    switch (operation) {
        case LibraryActivity::Operation::backup: return "back up";
        case LibraryActivity::Operation::restore: return "restore a backup";
    }
    return "";
}

}  // namespace

// The order of the tests is the priority. With `recording` and `importing` both true, only the
// recording is named, and the import comes up on a later try.
std::optional<std::string> LibraryActivity::refusal(Operation operation) const {
    const char* tail = nullptr;
    if (recording) {
        tail = " while a meeting is recording. Stop the recording, then try again.";
    } else if (processing) {
        tail = " while a meeting is being processed. Wait for it to finish, then try again.";
    } else if (importing) {
        tail = " while recordings are importing. Wait for the import to finish, then try again.";
    } else {
        return std::nullopt;
    }
    return std::string("Nolt can't ") + operationPhrase(operation) + tail;
}

std::string LibraryActivity::busyMessage(Operation operation, LibraryBusyAction action) {
    return std::string(leadIn(operation)) + phrase(action) + ".";
}

}  // namespace nolt

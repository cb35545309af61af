// What the library is busy with while a backup or restore runs, and the sentence that refuses
// other work meanwhile. Plain values; any thread.
#pragma once

#include <string>

namespace nolt {

// The action refused while an operation runs.
enum class LibraryBusyAction { startRecording, createMeeting, importRecordings };

struct LibraryActivity {
    enum class Operation { backup, restore };

    // "Nolt is backing up your library. … then create the meeting."
    static std::string busyMessage(Operation operation, LibraryBusyAction action);
};

}  // namespace nolt

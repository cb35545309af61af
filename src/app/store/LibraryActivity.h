// What the app is doing besides a backup or restore, and the sentences of the library's busy
// gate in both directions: `refusal` words why a backup or restore may not start now, and
// `busyMessage` why other work is refused while one runs. Plain values; any thread.
#pragma once

#include <optional>
#include <string>

namespace nolt {

// The action refused while an operation runs.
enum class LibraryBusyAction { startRecording, createMeeting, importRecordings };

struct LibraryActivity {
    enum class Operation { backup, restore };

    // Something records (the audio check included), is processed (a question about a meeting
    // counts) or imports (a waiting job counts).
    bool recording = false;
    bool processing = false;
    bool importing = false;

    // Why `operation` may not start now, from the first of recording, processing, importing;
    // nothing when the library is free: "Nolt can't back up while a meeting is recording. …".
    std::optional<std::string> refusal(Operation operation) const;

    // "Nolt is backing up your library. … then create the meeting."
    static std::string busyMessage(Operation operation, LibraryBusyAction action);

    bool operator==(const LibraryActivity&) const = default;
};

}  // namespace nolt

// What the meeting store does with every meeting it loads at launch, before the first window
// shows: capture recovery of runs the app did not stop, the attaching of audio files of
// interrupted recordings that no journal or run summary accounts for, the check that the
// meeting's saved recordings still exist, and, when any of that needs the person's attention
// or the meeting was left recording or processing, the meeting marked failed with an error
// text that says what happened. Starts no processing; never writes, moves or deletes a file.
// A caseless namespace without state; synchronous on the caller's thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/capture/AudioFileOpener.h"
#include "core/files/FileSystem.h"
#include "core/model/Meeting.h"

namespace nolt::LaunchRecovery {

struct Result {
    // The meeting repaired (equal to the meeting given when nothing needed doing).
    Meeting meeting;
    bool needsSave = false;
    // Recovery changed more than the meeting's device-local state and error: its document
    // needs writing, not only its local state.
    bool contentChanged = false;
};

// `meeting` is taken, so that a meeting in order (nearly every one, however long its
// transcript) is repaired in place, never copied. `directory` is the meeting's folder and
// `listed` the names in it, hidden ones included (FileSystem::listFolder's list; empty when
// it cannot be listed): every meeting of a launch comes through here, so its folder is listed
// once for everything the launch does with it. `deviceID` is this installation's identifier
// and `now` the time recovery records. `opened`, when the caller holds `directory` open, is
// what its recordings are looked for through.
Result recover(Meeting meeting, const std::filesystem::path& directory, const std::vector<std::string>& listed,
               const std::string& deviceID, Timestamp now, FileSystem& files, AudioFileOpener& audio,
               const OpenFolder* opened = nullptr);

}  // namespace nolt::LaunchRecovery

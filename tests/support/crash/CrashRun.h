// One run of a crash loop: this test program started again as a child with only its writer
// test selected, its output read line by line, and the child killed with SIGKILL when the
// loop's policy says so. The lines (everything the child wrote, also after the kill signal
// was sent, up to its death) tell the loop how far the child had got.
//
// One thread per run; forEach runs several at once, each on its own thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/capture/AudioFileOpener.h"
#include "core/capture/LaunchRecovery.h"
#include "core/files/FileSystem.h"

namespace nolt::test {

struct CrashRun {
    // Told every line as it arrives: how long after it the child is to be killed (zero: at
    // once); none leaves an earlier answer standing (or, without one, lets the child go on).
    using KillPolicy = std::function<std::optional<std::chrono::milliseconds>(const std::string& line)>;

    std::vector<std::string> lines;
    bool killed = false;
    // The child ended without the kill signal (it finished first).
    bool endedOnItsOwn = false;

    // Runs the program's test `test` with `environment` ("NAME=value") added to this process's.
    // A child that says nothing for `patience` fails the calling test.
    static CrashRun run(const std::string& test, const std::vector<std::string>& environment, const KillPolicy& policy,
                        std::chrono::milliseconds patience = std::chrono::seconds(60));

    // What the next launch makes of a meeting left recording in `folder`: the recovery
    // result, checked to ask for a save and to mark the meeting failed.
    static LaunchRecovery::Result recoverMeeting(const std::filesystem::path& folder, FileSystem& files,
                                                 AudioFileOpener& audio);

    // Calls `body` with every index below `count`, at most `atOnce` at a time, each on a
    // thread of its own; returns when all have returned.
    static void forEach(int count, int atOnce, const std::function<void(int index)>& body);
};

}  // namespace nolt::test

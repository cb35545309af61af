// Deletes the saved audio of meetings the person chose, and pins or unpins a meeting's audio.
// A deletion pass plans again from the library as it is, deletes the planned files of each
// meeting on the worker pool (never a path outside the meeting's folder; a file already gone
// counts as deleted), marks the deleted recordings removed, saves the meeting at once, and
// adds one ledger entry per deleted file to "local/retention-ledger.json". Files that could not
// be deleted stay, and their meetings are named in `lastError`. One pass at a time: a second
// waits for the first.
//
// Threads: main thread; the file work runs on `workers` and resumes on the loop. Everything
// in Services must outlive the runner.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "core/retention/RetentionLedger.h"
#include "core/retention/RetentionPlanner.h"

namespace nolt {

class AudioRetentionRunner {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        // Used on the workers too.
        FileSystem& files;
    };

    explicit AudioRetentionRunner(Services services) : services_(services) {}

    // The error of the last pass that left files behind; none after a clean one.
    const std::optional<std::string>& lastError() const { return lastError_; }

    // Sets (true) or clears the meeting's keep-forever pin and saves it at once.
    void setKeepForever(bool keep, const UUID& meetingID);

    // The person's request for these meetings (store order), with or without the recordings a
    // content protection keeps; busy meetings are kept. The new ledger entries, in the order made.
    Task<std::vector<RetentionLedger::Entry>> deleteAudio(std::unordered_set<UUID> meetingIDs, bool includeProtected,
                                                          std::unordered_set<UUID> busy);

    // The meetings of the store among `meetingIDs`, in store order.
    std::vector<Meeting> meetings(const std::unordered_set<UUID>& meetingIDs) const;

private:
    Task<std::vector<RetentionLedger::Entry>> apply(RetentionPlanner::Plan plan, std::string reason);

    Services services_;
    std::optional<std::string> lastError_;
    bool running_ = false;
    // Loaded at the first pass that deletes something.
    std::optional<RetentionLedger> ledger_;
};

}  // namespace nolt

// Deletes saved audio: under the library's retention policy (the whole library, or the
// meetings whose notes were just written), and of the meetings the person chose; and pins or
// unpins a meeting's audio. A deletion pass plans again from the library as it is, deletes the planned files of each
// meeting on the worker pool (never a path outside the meeting's folder; a file already gone
// counts as deleted), marks the deleted recordings removed, saves the meeting at once, and
// adds one ledger entry per deleted file to "local/retention-ledger.json". Files that could not
// be deleted stay, and their meetings are named in `lastError`. One pass at a time: a second
// waits for the first, and every pass waits while a backup or restore runs (the store's
// library operation), so that neither copies nor restores a folder a pass is changing.
//
// Threads: main thread; the whole library's plan and the file work run on `workers` and resume
// on the loop. Everything in Services must outlive the runner.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/base/Published.h"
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

    // Reads the ledger once; a missing or unreadable file gives an empty one.
    explicit AudioRetentionRunner(Services services);

    // The error of the last pass that left files behind; none after a clean one.
    const Published<std::optional<std::string>>& lastError() const { return lastError_; }
    // The deleted files recorded so far, oldest first; it changes after each pass that deleted
    // something and after each whole-library run.
    const Published<RetentionLedger>& ledger() const { return ledger_; }

    // The saved policy's pass. With `only`, over those meetings whatever the policy's mode
    // (the pass after notes are written); without, over the whole library and only for the
    // days-based policy, then it records the run's time in the ledger. The reason is "policy: "
    // and the policy's summary unless given. The new ledger entries.
    Task<std::vector<RetentionLedger::Entry>> runPolicy(std::unordered_set<UUID> busy,
                                                        std::optional<std::unordered_set<UUID>> only = std::nullopt,
                                                        std::optional<std::string> reason = std::nullopt);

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
    // Saves the ledger; a failed save is not reported and the entries wait for the next one.
    void persist(RetentionLedger ledger);

    Services services_;
    Published<std::optional<std::string>> lastError_;
    bool running_ = false;
    Published<RetentionLedger> ledger_;
};

}  // namespace nolt

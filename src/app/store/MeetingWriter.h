// The meeting store's writer: meeting documents and device-local state files are encoded and
// written on one queue of their own, in the order handed over, so the main thread never waits
// for a large meeting's encoding or for the disk. Each write's outcome comes back on the main
// loop (the `delivered` callback); finish() waits until everything handed over is on disk and
// delivers the outcomes at once, for callers that read the library from disk next.
//
// A job holds its meeting as a shared immutable copy, so the store may publish newer copies
// meanwhile. The queue keeps the document it wrote last, so saving the meeting being edited
// again does not decode its previous document to back it up. Destroying the writer writes what is still queued, then
// stops; outcomes not yet delivered are dropped.
//
// Threads: every member from the main loop's thread; the jobs run on the writer's queue.
#pragma once

#include "core/model/MeetingList.h"
#include "core/async/MainLoop.h"
#include "core/base/Mutex.h"
#include "core/base/SerialQueue.h"
#include "core/base/UUID.h"
#include "core/storage/MeetingLocalState.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/StorageError.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nolt {

class MeetingWriter {
public:
    struct Job {
        UUID id;
        // The document to write; none for a state file alone.
        MeetingList::Entry meeting;
        // The device-local state to write after the document; none to leave it.
        std::optional<MeetingLocalState> state;
    };

    struct Outcome {
        UUID id;
        // Set when the job wrote a document: its result.
        std::optional<std::expected<void, StorageError>> meeting;
        // The job's state, and the result of writing it when it was written (not after a
        // failed document).
        std::optional<MeetingLocalState> state;
        std::optional<std::expected<void, StorageError>> stateWritten;
    };

    // `repository` must be open for writing; `delivered` runs on the loop for every outcome.
    MeetingWriter(MainLoop& loop, MeetingRepository repository, std::function<void(const Outcome&)> delivered);
    ~MeetingWriter();
    MeetingWriter(const MeetingWriter&) = delete;
    MeetingWriter& operator=(const MeetingWriter&) = delete;

    // Queues the job; its outcome is delivered later.
    void write(Job job);
    // Queues device-local states alone, many at a time, written in batches of
    // `kStatesPerBatch` with one sync a batch (MeetingRepository::writeLocalStates): what
    // launch recovery finds in a large library is saved in seconds, not one sync a meeting.
    // Each state's outcome is delivered as for write().
    void writeStates(std::vector<std::pair<UUID, MeetingLocalState>> states);
    static constexpr std::size_t kStatesPerBatch = 512;
    // Queues `task`, the write of another of the library's device-local files (a new device
    // identity), after everything queued; it has no outcome to deliver.
    void later(std::move_only_function<void()> task) { queue_.async(std::move(task)); }
    // Runs the job after everything queued and gives its outcome (not delivered).
    Outcome writeNow(Job job);
    // Runs `task` on the queue after everything queued and returns its result.
    template <class F>
    auto now(F&& task) {
        return queue_.sync(std::forward<F>(task));
    }
    // Waits for every queued job and delivers the outcomes not yet delivered.
    void finish();

private:
    struct Outbox {
        explicit Outbox(std::function<void(const Outcome&)> delivered) : delivered(std::move(delivered)) {}

        Mutex mutex;
        std::vector<Outcome> outcomes GUARDED_BY(mutex);
        std::function<void(const Outcome&)> delivered GUARDED_BY(mutex);
    };

    static Outcome run(const MeetingRepository& repository, MeetingRepository::WrittenMeeting& last, const Job& job);
    // Hands outcomes written on the queue to the loop, which delivers them.
    static void post(MainLoop& loop, const std::shared_ptr<Outbox>& outbox, std::vector<Outcome> outcomes);
    static void deliver(Outbox& outbox);

    MainLoop& loop_;
    MeetingRepository repository_;
    std::shared_ptr<Outbox> outbox_;
    // Used on the queue only.
    std::shared_ptr<MeetingRepository::WrittenMeeting> lastWritten_ =
        std::make_shared<MeetingRepository::WrittenMeeting>();
    SerialQueue queue_;
};

}  // namespace nolt

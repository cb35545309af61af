/*
 * Runs the store's disk writes on a serial queue and brings their results back to the main loop. A
 * job's outcome is put in a shared outbox, and a task posted to the loop empties it through the
 * callback. writeNow() skips the outbox and returns its outcome directly, while finish() empties
 * it without waiting for the loop. The outbox is shared with the queued work, so a delivery that
 * runs after the writer is gone still finds it.
 */
#include "app/store/MeetingWriter.h"

#include "core/base/MutexLock.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace nolt {

MeetingWriter::MeetingWriter(MainLoop& loop, MeetingRepository repository,
                             std::function<void(const Outcome&)> delivered)
    : loop_(loop), repository_(std::move(repository)), outbox_(std::make_shared<Outbox>(std::move(delivered))),
      queue_("app.nolt.Nolt.meeting-writer") {}

// Tasks already posted to the loop may run later; they find no callback and drop their outcomes.
MeetingWriter::~MeetingWriter() {
    MutexLock lock(outbox_->mutex);
    outbox_->delivered = nullptr;
}

MeetingWriter::Outcome MeetingWriter::run(const MeetingRepository& repository, MeetingRepository::WrittenMeeting& last,
                                          const Job& job) {
    Outcome outcome{.id = job.id, .meeting = std::nullopt, .state = job.state, .stateWritten = std::nullopt};
    if (job.meeting) {
        outcome.meeting = repository.writeMeeting(*job.meeting, &last);
        // A document that could not be written leaves its state for the next write.
        if (!*outcome.meeting) return outcome;
    }
    if (job.state) outcome.stateWritten = repository.writeLocalState(*job.state, job.id);
    return outcome;
}

void MeetingWriter::write(Job job) {
    // Captures copies and shared pointers instead of `this`, so the job needs nothing from the
    // writer itself.
    queue_.async(
        [repository = repository_, last = lastWritten_, job = std::move(job), outbox = outbox_, loop = &loop_] {
            std::vector<Outcome> outcomes;
            outcomes.push_back(run(repository, *last, job));
            post(*loop, outbox, std::move(outcomes));
        });
}

void MeetingWriter::writeStates(std::vector<std::pair<UUID, MeetingLocalState>> states) {
    queue_.async([repository = repository_, states = std::move(states), outbox = outbox_, loop = &loop_] {
        for (std::size_t first = 0; first < states.size(); first += kStatesPerBatch) {
            // The last batch may be shorter: 1200 states are written as 512, 512 and 176.
            const std::span batch = std::span(states).subspan(first, std::min(kStatesPerBatch, states.size() - first));
            std::vector<std::expected<void, StorageError>> written = repository.writeLocalStates(batch);
            std::vector<Outcome> outcomes;
            outcomes.reserve(batch.size());
            for (std::size_t index = 0; index < batch.size(); ++index) {
                outcomes.push_back({.id = batch[index].first,
                                    .meeting = std::nullopt,
                                    .state = batch[index].second,
                                    .stateWritten = std::move(written[index])});
            }
            post(*loop, outbox, std::move(outcomes));
        }
    });
}

void MeetingWriter::post(MainLoop& loop, const std::shared_ptr<Outbox>& outbox, std::vector<Outcome> outcomes) {
    {
        MutexLock lock(outbox->mutex);
        std::ranges::move(outcomes, std::back_inserter(outbox->outcomes));
    }
    // Posted after the outcomes are stored, so the task finds them unless an earlier delivery took
    // them.
    loop.post([outbox] { deliver(*outbox); });
}

MeetingWriter::Outcome MeetingWriter::writeNow(Job job) {
    return queue_.sync([this, &job] { return run(repository_, *lastWritten_, job); });
}

void MeetingWriter::finish() {
    queue_.sync([] {});
    // Delivery tasks still waiting on the loop then find the outbox empty and do nothing.
    deliver(*outbox_);
}

void MeetingWriter::deliver(Outbox& outbox) {
    std::vector<Outcome> outcomes;
    std::function<void(const Outcome&)> delivered;
    {
        MutexLock lock(outbox.mutex);
        // Taken out under the lock but delivered after it is released, so the callback can use the
        // writer without blocking on the mutex.
        outcomes.swap(outbox.outcomes);
        delivered = outbox.delivered;
    }
    if (!delivered) return;
    for (const Outcome& outcome : outcomes) delivered(outcome);
}

}  // namespace nolt

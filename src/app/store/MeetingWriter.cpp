#include "app/store/MeetingWriter.h"

#include "core/base/MutexLock.h"

namespace nolt {

MeetingWriter::MeetingWriter(MainLoop& loop, MeetingRepository repository,
                             std::function<void(const Outcome&)> delivered)
    : loop_(loop),
      repository_(std::move(repository)),
      outbox_(std::make_shared<Outbox>(std::move(delivered))),
      queue_("app.nolt.Nolt.meeting-writer") {}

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
    queue_.async([repository = repository_, last = lastWritten_, job = std::move(job), outbox = outbox_, loop = &loop_] {
        Outcome outcome = run(repository, *last, job);
        {
            MutexLock lock(outbox->mutex);
            outbox->outcomes.push_back(std::move(outcome));
        }
        loop->post([outbox] { deliver(*outbox); });
    });
}

MeetingWriter::Outcome MeetingWriter::writeNow(Job job) {
    return queue_.sync([this, &job] { return run(repository_, *lastWritten_, job); });
}

void MeetingWriter::finish() {
    queue_.sync([] {});
    deliver(*outbox_);
}

void MeetingWriter::deliver(Outbox& outbox) {
    std::vector<Outcome> outcomes;
    std::function<void(const Outcome&)> delivered;
    {
        MutexLock lock(outbox.mutex);
        outcomes.swap(outbox.outcomes);
        delivered = outbox.delivered;
    }
    if (!delivered) return;
    for (const Outcome& outcome : outcomes) delivered(outcome);
}

}  // namespace nolt

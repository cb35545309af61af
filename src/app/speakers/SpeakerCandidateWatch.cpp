#include "app/speakers/SpeakerCandidateWatch.h"

#include <algorithm>

#include "core/async/Awaitables.h"

namespace nolt {

namespace {

std::vector<AudioArtifact> presentAmong(const std::vector<AudioArtifact>& eligible, const std::set<UUID>& present) {
    std::vector<AudioArtifact> candidates;
    for (const AudioArtifact& artifact : eligible) {
        if (present.contains(artifact.id)) candidates.push_back(artifact);
    }
    return candidates;
}

// The recordings of `meeting` the rule takes, in stored order; reads no file.
std::vector<AudioArtifact> analysableRecordings(const Meeting& meeting) {
    std::vector<AudioArtifact> analysable;
    for (const AudioArtifact& artifact : meeting.audio) {
        // In a call on this machine the microphone holds only the person's own voice, whose
        // passages are theirs already.
        if (artifact.source == AudioArtifact::Source::microphone &&
            meeting.captureMode != MeetingCaptureMode::otherDevice) {
            continue;
        }
        // Audio marked removed is never read again, even when deleting its file failed.
        if (artifact.isRemoved()) continue;
        analysable.push_back(artifact);
    }
    return analysable;
}

}  // namespace

SpeakerCandidateWatch::SpeakerCandidateWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files,
                                             const MeetingStore& store)
    : loop_(loop), workers_(workers), files_(files), store_(store), scope_(loop) {}

std::shared_ptr<const Meeting> SpeakerCandidateWatch::stored(const UUID& id) const {
    const MeetingList& meetings = store_.meetings().get();
    const std::optional<std::size_t> index = meetings.indexOf(id);
    return index ? meetings.entries()[*index] : nullptr;
}

SpeakerCandidateWatch::Entry& SpeakerCandidateWatch::entry(const UUID& id, Timestamp now, bool& made) {
    const auto found = entries_.find(id);
    made = found == entries_.end();
    if (!made) return found->second;
    if (entries_.size() >= keptMeetings) {
        entries_.erase(std::ranges::min_element(
            entries_, {}, [](const auto& kept) { return kept.second.lookedAt.secondsSinceReferenceDate(); }));
    }
    return entries_.emplace(id, Entry{.lookedAt = now}).first->second;
}

std::vector<AudioArtifact> SpeakerCandidateWatch::candidates(const Meeting& meeting) {
    std::shared_ptr<const Meeting> shared = stored(meeting.id);
    if (!shared) return {};
    std::vector<AudioArtifact> wanted = analysableRecordings(*shared);
    const Timestamp now = loop_.clock().now();
    bool made = false;
    Entry& kept = entry(meeting.id, now, made);
    std::vector<AudioArtifact> answer = presentAmong(wanted, kept.found);
    // A clock that went backwards leaves the last look fresh.
    const bool due =
        !kept.looking && now.secondsSinceReferenceDate() - kept.lookedAt.secondsSinceReferenceDate() >= recheckSeconds;
    if (made || kept.eligible != wanted || due) {
        kept.eligible = wanted;
        kept.lookedAt = now;
        kept.looking = ++lastLook_;
        scope_.spawn(refresh(meeting.id, lastLook_, std::move(shared), std::move(wanted)));
    }
    return answer;
}

Task<std::set<UUID>> SpeakerCandidateWatch::presentOnWorkers(std::shared_ptr<const Meeting> meeting,
                                                             std::vector<AudioArtifact> eligible) {
    // The library's paths read on the workers by a reader of its own: the store may be gone
    // before they finish. A named job: g++ 12 destroys a capturing temporary inside a co_await
    // expression twice.
    auto job = [&files = files_, root = store_.root(), meeting = std::move(meeting), eligible = std::move(eligible)] {
        const MeetingRepository library(root, files);
        std::set<UUID> present;
        for (const AudioArtifact& artifact : eligible) {
            const std::optional<std::filesystem::path> file = library.audioURL(*meeting, artifact);
            if (file && files.exists(*file)) present.insert(artifact.id);
        }
        return present;
    };
    std::set<UUID> present = co_await runOn(workers_, std::move(job));
    co_return present;
}

Task<void> SpeakerCandidateWatch::refresh(UUID meetingID, std::uint64_t number, std::shared_ptr<const Meeting> meeting,
                                          std::vector<AudioArtifact> eligible) {
    std::set<UUID> found = co_await presentOnWorkers(std::move(meeting), std::move(eligible));
    const auto kept = entries_.find(meetingID);
    // A later look, or a meeting no longer kept, has the say.
    if (kept == entries_.end() || kept->second.looking != number) co_return;
    kept->second.looking.reset();
    if (found == kept->second.found) co_return;
    kept->second.found = std::move(found);
    changes_.set(changes_.get() + 1);
}

Task<std::vector<AudioArtifact>> SpeakerCandidateWatch::look(UUID meetingID) {
    std::shared_ptr<const Meeting> meeting = stored(meetingID);
    if (!meeting) co_return std::vector<AudioArtifact>();
    std::vector<AudioArtifact> wanted = analysableRecordings(*meeting);
    const std::set<UUID> found = co_await presentOnWorkers(meeting, wanted);
    co_return presentAmong(wanted, found);
}

}  // namespace nolt

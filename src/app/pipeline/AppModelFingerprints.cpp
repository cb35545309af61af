// Audio fingerprints: the SHA-256, size and duration of saved recordings, hashed off the main
// thread and written into a fresh copy of the meeting.
#include <algorithm>

#include "app/capture/AudioFingerprint.h"
#include "app/pipeline/AppModel.h"

namespace nolt {

// Hashes one recording at a time and saves each fingerprint at once, so those already written stay
// if a later file is missing or fails.
Task<void> AppModel::fingerprintAudio(UUID meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) co_return;
    // The loop walks this copy, since the stored list may change while a hash is awaited.
    const Meeting taken = *meeting;
    for (const AudioArtifact& artifact : taken.audio) {
        if (!artifact.needsFingerprint()) continue;
        const std::optional<std::filesystem::path> file = services_.store.repository().audioURL(taken, artifact);
        if (!file || !services_.files.exists(*file)) continue;
        std::expected<AudioFingerprint, FileError> fingerprint =
            co_await AudioFingerprint::compute(*file, services_.files, services_.audio, services_.workers);
        if (!fingerprint) continue;
        services_.store.modify(
            meetingID,
            [&](Meeting& stored) {
                // Looks the recording up again by id; if it was removed during hashing, nothing is
                // written.
                for (AudioArtifact& match : stored.audio) {
                    if (match.id != artifact.id) continue;
                    match.sha256 = fingerprint->sha256;
                    match.byteCount = fingerprint->byteCount;
                    // A duration already stored wins over the measured one; hash and byte count
                    // are always replaced.
                    if (!match.durationSeconds) match.durationSeconds = fingerprint->durationSeconds;
                    return;
                }
            },
            MeetingStore::SaveTiming::immediate);
    }
}

Task<void> AppModel::fingerprintAllAudio() {
    // Ids are gathered first, so no iteration over the store's meetings stays open across the
    // awaits and saves below.
    std::vector<UUID> needing;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (std::ranges::any_of(meeting.audio, &AudioArtifact::needsFingerprint)) needing.push_back(meeting.id);
    }
    for (const UUID& id : needing) {
        co_await fingerprintAudio(id);
    }
}

}  // namespace nolt

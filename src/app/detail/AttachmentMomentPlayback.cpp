/*
 * Finds the meeting, the material, the recording, its file and the file's version one after
 * another, then either alerts or plays. Each step yields null or none when the one before it did,
 * so a single test at the end covers every failure.
 */
#include "app/detail/AttachmentMomentPlayback.h"

#include <algorithm>

#include "core/retention/AudioMomentAvailability.h"

namespace nolt {

void AttachmentMomentPlayback::play(const UUID& attachmentID, const UUID& meetingID) {
    const Meeting* meeting = services_.store.meeting(meetingID);
    const MeetingAttachment* material = nullptr;
    if (meeting) {
        const auto found = std::ranges::find(meeting->attachments, attachmentID, &MeetingAttachment::id);
        if (found != meeting->attachments.end()) material = &*found;
    }
    const AudioArtifact* recording = nullptr;
    // A material is found only in a meeting that exists, so testing the material first also makes
    // it valid to dereference the meeting.
    if (material && material->audioMoment && isAvailable(*material->audioMoment, *meeting)) {
        const auto found =
            std::ranges::find(meeting->audio, material->audioMoment->audioArtifactID, &AudioArtifact::id);
        if (found != meeting->audio.end()) recording = &*found;
    }
    const std::optional<std::filesystem::path> file =
        recording ? services_.store.repository().audioURL(*meeting, *recording) : std::nullopt;
    const std::optional<SavedAudioVersion> version =
        file ? SavedAudioVersion::of(services_.files, *file) : std::nullopt;
    // A version exists only if every earlier step succeeded, which is why the code below
    // dereferences the file, the meeting, the recording and the link without further tests.
    if (!version) {
        services_.alert.showAlert(std::string(unavailable));
        return;
    }
    services_.playback.play({*file},
                            SavedAudioSource{.meetingID = meeting->id,
                                             .artifactID = recording->id,
                                             .title = SavedAudioSource::titled(meeting->title, material->displayName),
                                             .segment = std::nullopt,
                                             .fileVersion = version,
                                             .artifactIDs = {},
                                             .momentSeconds = material->audioMoment->seconds});
}

}  // namespace nolt

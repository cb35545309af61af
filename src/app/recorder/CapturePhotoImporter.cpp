/*
 * Takes each photo through a read, an image check and a write before describing it as an
 * attachment, so a returned list names only files already written. A failure at any step becomes a
 * HandoffError and ends the loop at once. The segments and artifacts serve only to place a photo's
 * moment in the recordings, so both must be complete before the call.
 */
#include "app/recorder/CapturePhotoImporter.h"

#include "core/capture/CapturePhotoAnchor.h"
#include "core/text/AudioTimeText.h"

namespace nolt::CapturePhotoImporter {

// 187 seconds gives "Photo 03:07.jpg". Two photos taken within one second can share this name, so
// it cannot serve as a file name.
std::string displayName(double at) { return "Photo " + AudioTimeText::clock(at) + ".jpg"; }

std::expected<std::vector<MeetingAttachment>, HandoffError> copy(const std::vector<CapturePhoto>& photos,
                                                                 const CaptureBundle& bundle,
                                                                 const std::filesystem::path& meetingFolder,
                                                                 const std::vector<CaptureTimeline::Segment>& segments,
                                                                 const std::vector<AudioArtifact>& artifacts,
                                                                 const PhotoCheck& check, const Clock& clock) {
    std::vector<MeetingAttachment> attachments;
    // A capture without photos leaves the meeting folder without an attachments folder.
    if (photos.empty()) return attachments;
    FileSystem& files = bundle.files();
    const std::filesystem::path folder = meetingFolder / "attachments";
    if (std::expected<void, FileError> made = files.createFolderDurably(folder); !made)
        return handoffFailure(made.error());
    for (const CapturePhoto& photo : photos) {
        std::expected<std::string, HandoffError> bytes = bundle.readPhoto(photo);
        if (!bytes) return std::unexpected(bytes.error());
        // Checked before the write, so bytes that are not an image never reach the meeting folder.
        if (!check.isValidImage(*bytes))
            return handoffFailure(CaptureSidecarError::of(CaptureSidecarError::Case::invalidPhoto));
        // Named by the photo's id, which keeps photos with equal display names in separate files.
        const std::string relativePath = "attachments/" + photo.id.text() + ".jpg";
        if (std::expected<void, FileError> written = files.replaceAtomically(meetingFolder / relativePath, *bytes);
            !written) {
            return handoffFailure(written.error());
        }
        MeetingAttachment attachment;
        attachment.id = photo.id;
        attachment.displayName = displayName(photo.at);
        attachment.relativePath = relativePath;
        attachment.addedAt = clock.now();
        attachment.byteCount = static_cast<std::int64_t>(bytes->size());
        attachment.caption = photo.caption;
        attachment.audioMoment = CapturePhotoAnchor::resolve(photo.at, segments, artifacts);
        // The capture's own time stays beside the anchor resolved from it.
        attachment.captureMomentSeconds = photo.at;
        attachments.push_back(std::move(attachment));
    }
    return attachments;
}

}  // namespace nolt::CapturePhotoImporter

// Copies the photos of a recorder capture into its new meeting: each photo's bytes, read
// verified from the bundle and checked to be one image, are written unchanged to
// "attachments/<UUID>.jpg" and become a material named after the moment it was taken ("Photo
// 03:07.jpg"), tied to the recording that holds that moment.
//
// Threads: blocks on the disk; the capture importer runs it on its worker pool, once per new
// meeting folder. The photo check must allow being called from there.
#pragma once

#include <expected>
#include <filesystem>
#include <vector>

#include "core/base/Clock.h"
#include "core/model/AudioArtifact.h"
#include "core/model/CaptureTimeline.h"
#include "core/model/MeetingAttachment.h"
#include "handoff/CaptureBundle.h"
#include "handoff/HandoffError.h"
#include "platform/photos/PhotoCheck.h"

namespace nolt::CapturePhotoImporter {

// The attachments, in the order of `photos`; the first failing photo ends the copy with its
// error (the files written before it stay: the caller removes the folder).
std::expected<std::vector<MeetingAttachment>, HandoffError> copy(const std::vector<CapturePhoto>& photos,
                                                                 const CaptureBundle& bundle,
                                                                 const std::filesystem::path& meetingFolder,
                                                                 const std::vector<CaptureTimeline::Segment>& segments,
                                                                 const std::vector<AudioArtifact>& artifacts,
                                                                 const PhotoCheck& check, const Clock& clock);

// "Photo 03:07.jpg": minutes and seconds of `at`, no hours.
std::string displayName(double at);

}  // namespace nolt::CapturePhotoImporter

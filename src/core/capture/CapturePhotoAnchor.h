// Ties a moment of a recording's timeline (a photo taken during the recording) to one saved
// audio file and an offset inside it, so that the audio around the moment can be found and
// played. A caseless namespace of one pure function; any thread.
#pragma once

#include <optional>
#include <vector>

#include "core/model/CaptureTimeline.h"
#include "core/model/AudioArtifact.h"
#include "core/retention/AttachmentAudioMoment.h"

namespace nolt::CapturePhotoAnchor {

// The saved segment that holds `seconds` (the first by start; failing that, one whose end lies
// within 0.001 s of it), the first artifact of that segment's file that was not removed, and
// the offset into it, kept 0.005 s clear of the artifact's end. Nothing for a moment that is
// not finite or below 0, or when no segment, artifact or usable duration fits.
std::optional<AttachmentAudioMoment> resolve(double seconds, const std::vector<CaptureTimeline::Segment>& segments,
                                             const std::vector<AudioArtifact>& artifacts);

}  // namespace nolt::CapturePhotoAnchor

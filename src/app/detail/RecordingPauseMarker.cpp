#include "app/detail/RecordingPauseMarker.h"

#include <cmath>

#include "core/capture/CaptureReceipt.h"
#include "core/text/CaseMapping.h"

namespace nolt::RecordingPauseMarker {

std::string scrollID(const RecordingPause& pause) {
    const double whole = std::trunc(pause.startSeconds);
    return "pause-" + (std::isfinite(whole) ? std::to_string(static_cast<long long>(whole)) : std::string("0"));
}

std::string text(const RecordingPause& pause) {
    return pause.label() + " · " + CaptureReceipt::clock(pause.startSeconds) + "–" +
           CaptureReceipt::clock(pause.endSeconds);
}

std::string accessibleName(const RecordingPause& pause) {
    return "Recording " + CaseMapping::lowercased(pause.label()) + ", from " +
           CaptureReceipt::clock(pause.startSeconds) + " to " + CaptureReceipt::clock(pause.endSeconds);
}

}  // namespace nolt::RecordingPauseMarker

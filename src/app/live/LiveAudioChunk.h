// One captured buffer on its way to a live consumer: the buffer as the capture delivered it
// (copies share its samples), where it begins on the recording's session clock and how long it
// lasts, in seconds. A plain value.
#pragma once

#include "app/capture/CaptureBuffer.h"

namespace nolt {

struct LiveAudioChunk {
    CaptureBuffer buffer;
    double sessionSeconds = 0;
    double duration = 0;
};

}  // namespace nolt

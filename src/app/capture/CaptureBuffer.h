// One block of audio on its way from a capture source to the capture: the samples and, when
// the source knows it, the presentation time of the first frame in seconds on the monotonic
// clock (the host clock every source stamps with). Copies share the samples. A plain value.
#pragma once

#include <optional>

#include "segments/PCMBuffer.h"

namespace nolt {

struct CaptureBuffer {
    PCMBuffer samples;
    std::optional<double> presentationSeconds;

    // A buffer a capture can place: at least one channel.
    bool isValid() const { return samples.channelCount() > 0; }
};

}  // namespace nolt

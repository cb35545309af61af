// One block of recorded samples as the sound server handed it over. `samples` holds
// frames × channels interleaved floats and is valid only during the handler's call (copy what
// must outlive it). `captureTime` is when the first frame was captured, in seconds of
// CLOCK_MONOTONIC (the clock the capture engine places blocks on).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace nolt {

struct AudioBlock {
    std::span<const float> samples;
    std::uint32_t frames = 0;
    std::uint32_t sampleRate = 0;
    std::uint8_t channels = 0;
    double captureTime = 0;
};

// Called on the sound server's thread for each block; it must return quickly and must not
// open or stop recordings of the same AudioSystem from inside the call.
using BlockHandler = std::function<void(const AudioBlock&)>;

}  // namespace nolt

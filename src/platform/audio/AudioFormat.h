// The sample format a recording asks for: 32-bit float samples, interleaved, at this rate and
// channel count; the sound server converts whatever the device has. A plain value.
#pragma once

#include <cstdint>

namespace nolt {

struct AudioFormat {
    std::uint32_t sampleRate = 48000;
    std::uint8_t channels = 1;

    bool operator==(const AudioFormat&) const = default;
};

}  // namespace nolt

// Turns a block the sound server delivered into a CaptureBuffer stamped with its capture time
// on the monotonic clock: as it is (interleaved), or mixed down to mono for the microphone.
// Each makes exactly one copy of the samples. Stateless: any thread, the server's included.
#pragma once

#include <optional>
#include <vector>

#include "app/capture/CaptureBuffer.h"
#include "platform/audio/AudioBlock.h"

namespace nolt {

namespace MicrophoneDownmix {
// The weight of each channel: 1 for mono, halves for stereo, the first channel alone for more.
std::vector<float> weights(int channels);
}  // namespace MicrophoneDownmix

namespace CaptureSampleBuffers {
// None for a block without frames, channels or rate.
std::optional<CaptureBuffer> sample(const AudioBlock& block);
std::optional<CaptureBuffer> monoSample(const AudioBlock& block);
}  // namespace CaptureSampleBuffers

}  // namespace nolt

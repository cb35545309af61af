// Turns a saved recording into what speech engines take: one channel of 32-bit float samples
// at the engine's rate. Channels are averaged; the rate is changed with a windowed-sinc
// filter whose cut-off sits below the lower of the two Nyquist frequencies, so that nothing
// above the engine's band folds back into speech. The file is converted block by block, so a
// long recording is held in memory only at the engine's rate.
//
// Plain functions; any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <vector>

#include "core/capture/AudioFileError.h"
#include "core/capture/AudioFileOpener.h"

namespace nolt::SpeechSamples {

// Every sample of `file`, mixed to mono and converted to `rate` Hz.
[[nodiscard]] std::expected<std::vector<float>, AudioFileError> read(AudioFileOpener& opener,
                                                                     const std::filesystem::path& file, double rate);

// `samples` at `fromRate` converted to `toRate`.
std::vector<float> resampled(std::span<const float> samples, double fromRate, double toRate);

}  // namespace nolt::SpeechSamples

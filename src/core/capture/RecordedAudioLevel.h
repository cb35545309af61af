// The loudest level of a saved recording: the largest root-mean-square level of any channel
// of any 4096-frame block (every 8th sample, finite samples only), on the 0 to 1 full-scale
// range and capped at 1.0. The run summary re-measures quiet or unmeasured tracks with it.
// Decodes the whole file on the caller's thread; any thread.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>

#include "core/capture/AudioFileError.h"
#include "core/capture/AudioFileOpener.h"

namespace nolt::RecordedAudioLevel {

// The level, or nothing when no block of any channel yielded one (a file of zero frames, a
// file whose sampled values are all non-finite, a format without channels). Fails when the
// file cannot be opened or a block cannot be read; levels found before a failing block are
// not returned.
[[nodiscard]] std::expected<std::optional<double>, AudioFileError> measure(AudioFileOpener& files,
                                                                           const std::filesystem::path& path);

}  // namespace nolt::RecordedAudioLevel

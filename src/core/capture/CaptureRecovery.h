// Capture recovery: brings a meeting record in line with the recording runs that its
// folder's capture journal describes. Also the decoder that finds how much of a recording
// that a run left open survived. A caseless namespace without state; every function runs
// synchronously on the caller's thread.
#pragma once

#include <filesystem>
#include <optional>

#include "core/capture/AudioFileOpener.h"

namespace nolt::CaptureRecovery {

// What decoding a saved recording found.
struct Decoded {
    // Decoded frames divided by the sample rate.
    double seconds = 0;
    // The loudest 4096-frame block level of the first channel; nothing when no block yielded one.
    std::optional<double> peak;

    bool operator==(const Decoded&) const = default;
};

// Decodes the whole file in 4096-frame blocks and counts the frames delivered. A read that
// fails part-way ends decoding; what was read before it stands (a crash's torn tail only
// shortens the result). Nothing when the file cannot be opened, declares no sample rate or
// channel, or yields no frame at all.
std::optional<Decoded> decode(AudioFileOpener& files, const std::filesystem::path& path);

// decode()'s seconds alone.
std::optional<double> decodableSeconds(AudioFileOpener& files, const std::filesystem::path& path);

}  // namespace nolt::CaptureRecovery

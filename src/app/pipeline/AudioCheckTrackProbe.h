// How the audio check reads a saved test recording after the stop: its length and its largest
// level. Either answers none when the file cannot be read. The files are about
// AudioCheck::checkSeconds long, which is why the check may read them on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/capture/AudioFileOpener.h"

namespace nolt {

struct AudioCheckTrackProbe {
    std::function<std::optional<double>(const std::filesystem::path&)> duration;
    std::function<std::optional<double>(const std::filesystem::path&)> level;

    // Decodes the files with `audio`, which must outlive the probe.
    static AudioCheckTrackProbe decoding(AudioFileOpener& audio);
};

}  // namespace nolt

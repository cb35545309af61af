// Opens saved recordings for decoding (AudioFileReader). The capture records take one as an
// argument wherever they decode or measure a file; nolt-segments provides the FFmpeg opener,
// tests their own. Implementations say which threads may share them.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>

#include "core/capture/AudioFileError.h"
#include "core/capture/AudioFileReader.h"

namespace nolt {

class AudioFileOpener {
public:
    virtual ~AudioFileOpener() = default;

    // The recording at `path`, positioned at its first frame.
    [[nodiscard]] virtual std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> open(
        const std::filesystem::path& path) = 0;
};

}  // namespace nolt

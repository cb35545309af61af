/*
 * Reads the file block by block to its end and keeps only the highest channel level seen, so
 * memory use does not grow with the recording's length.
 */
#include "core/capture/RecordedAudioLevel.h"

#include <algorithm>

#include "core/capture/AudioBlockReader.h"

namespace nolt::RecordedAudioLevel {

[[nodiscard]] std::expected<std::optional<double>, AudioFileError> measure(AudioFileOpener& files,
                                                                           const std::filesystem::path& path) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = files.open(path);
    if (!reader) return std::unexpected(std::move(reader.error()));
    const int channels = (*reader)->channelCount();
    if (channels <= 0) return std::optional<double>();
    AudioBlockReader blocks(**reader);
    std::optional<double> loudest;
    while (true) {
        std::expected<std::int64_t, AudioFileError> frames = blocks.next();
        if (!frames) return std::unexpected(std::move(frames.error()));
        if (*frames == 0) break;
        for (int channel = 0; channel < channels; ++channel) {
            if (std::optional<double> level = blocks.level(channel, *frames)) {
                // The first level found stands in for the missing maximum, so a silent file gives
                // 0 rather than nothing.
                loudest = std::max(loudest.value_or(*level), *level);
            }
        }
    }
    // Samples beyond full scale can push a level above 1.0, hence the cap.
    if (loudest) loudest = std::min(*loudest, 1.0);
    return loudest;
}

}  // namespace nolt::RecordedAudioLevel

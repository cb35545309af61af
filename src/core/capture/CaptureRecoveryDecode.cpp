/*
 * Measures how much of an audio file can really be read by pulling it block by block until the end
 * or the first failed read, counting frames and keeping the highest level of the first channel.
 * decodableSeconds() runs the same decoding and drops the level.
 */
#include <algorithm>

#include "core/capture/AudioBlockReader.h"
#include "core/capture/CaptureRecovery.h"

namespace nolt::CaptureRecovery {

std::optional<Decoded> decode(AudioFileOpener& files, const std::filesystem::path& path) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = files.open(path);
    if (!reader) return std::nullopt;
    const double rate = (*reader)->sampleRate();
    if (!(rate > 0) || (*reader)->channelCount() < 1) return std::nullopt;
    if ((*reader)->framePosition() >= (*reader)->length()) return std::nullopt;
    AudioBlockReader blocks(**reader);
    std::int64_t total = 0;
    std::optional<double> peak;
    while (true) {
        std::expected<std::int64_t, AudioFileError> frames = blocks.next();
        // A failed read ends the loop just as the end of the file does: three full blocks and then
        // an error give 12288 frames, 0.256 s at 48000 Hz.
        if (!frames || *frames == 0) break;
        total += *frames;
        if (std::optional<double> level = blocks.level(0, *frames)) peak = std::max(peak.value_or(*level), *level);
    }
    if (total <= 0) return std::nullopt;
    return Decoded{.seconds = static_cast<double>(total) / rate, .peak = peak};
}

std::optional<double> decodableSeconds(AudioFileOpener& files, const std::filesystem::path& path) {
    std::optional<Decoded> decoded = decode(files, path);
    if (!decoded) return std::nullopt;
    return decoded->seconds;
}

}  // namespace nolt::CaptureRecovery

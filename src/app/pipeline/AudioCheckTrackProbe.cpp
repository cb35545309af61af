/*
 * Turns an audio opener into the two functions the check calls, folding failures to open or
 * measure into an empty answer.
 */
#include "app/pipeline/AudioCheckTrackProbe.h"

#include <cmath>

#include "core/capture/RecordedAudioLevel.h"

namespace nolt {

AudioCheckTrackProbe AudioCheckTrackProbe::decoding(AudioFileOpener& audio) {
    return {.duration = [&audio](const std::filesystem::path& file) -> std::optional<double> {
                auto reader = audio.open(file);
                // Tested before the division: 384,000 frames at 48,000 Hz give 8 s, while a rate
                // of zero has no length.
                if (!reader || (*reader)->sampleRate() <= 0) return std::nullopt;
                const double seconds = static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
                if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
                return seconds;
            },
            .level = [&audio](const std::filesystem::path& file) -> std::optional<double> {
                // The result is nested: measuring can fail, or succeed without finding a level.
                auto level = RecordedAudioLevel::measure(audio, file);
                return level ? *level : std::nullopt;
            }};
}

}  // namespace nolt

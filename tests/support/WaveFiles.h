// WAVE files a test writes where a real recording is needed: 16-bit mono PCM. Any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace nolt::test::WaveFiles {

// `seconds` of samples that all stand at `level` (of full scale; 0 is silence), at `rate` Hz.
inline std::string level(std::uint32_t seconds, float level = 0, std::uint32_t rate = 16000) {
    const std::uint32_t dataBytes = rate * 2 * seconds;
    std::string bytes;
    auto text = [&](std::string_view part) { bytes += part; };
    auto number = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    text("RIFF");
    number(36 + dataBytes, 4);
    text("WAVEfmt ");
    number(16, 4);
    number(1, 2);  // PCM
    number(1, 2);  // one channel
    number(rate, 4);
    number(rate * 2, 4);  // bytes per second
    number(2, 2);         // bytes per frame
    number(16, 2);        // bits per sample
    text("data");
    number(dataBytes, 4);
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    for (std::uint32_t frame = 0; frame < dataBytes / 2; ++frame) number(sample, 2);
    return bytes;
}

}  // namespace nolt::test::WaveFiles

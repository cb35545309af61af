// Hand-made ADTS frames for the frame scan tests: a 7-byte header with chosen fields and a
// payload of filler bytes that never looks like a header.
#pragma once

#include <cstdint>
#include <string>

namespace nolt::test {

struct ADTSFrame {
    int length = 100;           // aac_frame_length, header included
    int frequencyIndex = 3;     // 48 kHz
    int rawBlocks = 1;          // number_of_raw_data_blocks_in_frame + 1
    std::uint8_t byte1 = 0xF1;  // MPEG-4, no CRC

    std::string bytes() const {
        std::string frame(static_cast<std::size_t>(length < 7 ? 7 : length), '\x11');
        frame[0] = '\xFF';
        frame[1] = static_cast<char>(byte1);
        frame[2] = static_cast<char>((1 << 6) | (frequencyIndex << 2));  // LC profile, mono below
        frame[3] = static_cast<char>((1 << 6) | ((length >> 11) & 0x03));
        frame[4] = static_cast<char>((length >> 3) & 0xFF);
        frame[5] = static_cast<char>(((length & 0x07) << 5) | 0x1F);
        frame[6] = static_cast<char>(0xFC | ((rawBlocks - 1) & 0x03));
        return frame;
    }
};

inline std::string repeated(const ADTSFrame& frame, int count) {
    std::string bytes;
    for (int index = 0; index < count; ++index) bytes += frame.bytes();
    return bytes;
}

}  // namespace nolt::test

// The fields of a 7-byte ADTS frame header that the scans read. Internal to nolt-segments.
#pragma once

#include <cstdint>

namespace nolt::adts {

inline constexpr std::int64_t kHeaderBytes = 7;
// The 13-bit frame length field holds at most this.
inline constexpr std::int64_t kMaxFrameBytes = 8191;

// Byte 0 is 0xFF; of byte 1 the last four sync bits are set and the layer is 00. The ID bit
// (MPEG-2 or MPEG-4) and protection_absent (CRC or not) are both accepted.
inline bool isSync(const std::uint8_t* header) { return header[0] == 0xFF && (header[1] & 0xF6) == 0xF0; }

// aac_frame_length: the whole frame with its header.
inline std::int64_t frameLength(const std::uint8_t* header) {
    return (static_cast<std::int64_t>(header[3] & 0x03) << 11) | (static_cast<std::int64_t>(header[4]) << 3) |
           (header[5] >> 5);
}

inline int samplingFrequencyIndex(const std::uint8_t* header) { return (header[2] >> 2) & 0x0F; }

// number_of_raw_data_blocks_in_frame + 1.
inline std::int64_t rawDataBlocks(const std::uint8_t* header) { return (header[6] & 0x03) + 1; }

}  // namespace nolt::adts

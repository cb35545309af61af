/*
 * Measures the run of whole frames at the front of a byte sequence by hopping from header to
 * header, adding up raw data blocks on the way, and turns the totals into seconds through a table
 * of sampling rates.
 */
#include "segments/ADTSFrameScan.h"

#include <array>

#include "segments/ADTSHeader.h"

namespace nolt {

namespace {

// The position is the sampling-frequency index: 3 gives 48000 and 4 gives 44100.
constexpr std::array<double, 13> kRates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                           22050, 16000, 12000, 11025, 8000,  7350};

}  // namespace

ADTSFrameScan::ADTSFrameScan(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    std::int64_t offset = 0;
    while (size - offset >= adts::kHeaderBytes) {
        const std::uint8_t* header = data + offset;
        if (!adts::isSync(header)) break;
        const std::int64_t length = adts::frameLength(header);
        // A length of 0 would keep the loop in place for ever, and one beyond the remaining bytes
        // marks a torn frame.
        if (length < adts::kHeaderBytes || length > size - offset) break;
        if (!sampleRate) sampleRate = rateOfIndex(adts::samplingFrequencyIndex(header));
        frames += adts::rawDataBlocks(header);
        offset += length;
    }
    completeBytes = offset;
}

ADTSFrameScan::ADTSFrameScan(std::string_view bytes)
    : ADTSFrameScan(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {}

std::optional<double> ADTSFrameScan::seconds() const {
    if (!sampleRate) return std::nullopt;
    // 375 blocks at 48000 Hz make 384000 samples, or 8 seconds.
    return static_cast<double>(frames * samplesPerFrame) / *sampleRate;
}

std::optional<double> ADTSFrameScan::rateOfIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kRates.size())) return std::nullopt;
    return kRates[static_cast<std::size_t>(index)];
}

}  // namespace nolt

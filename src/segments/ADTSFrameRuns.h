// Every whole ADTS frame of a byte sequence, found by scanning on past damage: the runs of
// whole frames (each as ADTSFrameScan measures it from its first byte), with a search for the
// next frame header after a header that is not ADTS or names an impossible length. A candidate
// header counts only when its frame is whole and is followed by another frame header or by the
// end, so that bytes of a payload that happen to look like a header are not taken for one.
// A short last frame (fewer bytes left than the largest ADTS frame) is a torn tail and ends
// the search. Repairs keep these frames and drop the rest, so that one damaged header in a
// long segment costs only the frame it broke.
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nolt {

struct ADTSFrameRuns {
    struct Run {
        std::int64_t offset = 0;
        std::int64_t bytes = 0;
        // Raw data blocks in the run's frames.
        std::int64_t frames = 0;

        bool operator==(const Run&) const = default;
    };

    // In file order, never overlapping.
    std::vector<Run> runs;
    // Raw data blocks of all runs.
    std::int64_t frames = 0;
    // Bytes of all runs.
    std::int64_t wholeBytes = 0;
    // The rate of the first frame that names one.
    std::optional<double> sampleRate;

    static ADTSFrameRuns find(std::span<const std::uint8_t> bytes);
    static ADTSFrameRuns find(std::string_view bytes);

    // True when the frames are one run from the first byte: whatever follows them is only a
    // torn tail, so cutting the file at wholeBytes keeps every frame.
    bool isPrefix() const { return runs.empty() || (runs.size() == 1 && runs.front().offset == 0); }

    bool operator==(const ADTSFrameRuns&) const = default;
};

}  // namespace nolt

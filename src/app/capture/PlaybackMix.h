// Sound of playback streams waiting to be added to the blocks of a track: what each stream
// delivered since the last block, at most a second of stereo at 48 kHz each (older sound is
// dropped), added sample by sample to the next block that carries the track.
//
// Threads: none of its own; the owner guards it with a lock.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <span>

namespace nolt {

class PlaybackMix {
public:
    void hold(std::uint32_t stream, std::span<const float> samples);
    // Adds what is held, as far as `track` reaches, and lets go of what was added.
    void addInto(std::span<float> track);
    void clear() { pending_.clear(); }

private:
    std::map<std::uint32_t, std::deque<float>> pending_;
};

}  // namespace nolt

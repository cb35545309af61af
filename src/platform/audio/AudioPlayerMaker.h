// Makes audio players, each of its own, for a part that plays several files side by side (the
// audio check's test tracks); Qt Multimedia's on Linux (MediaAudioPlayerMaker), fakes in tests.
//
// Threads: main thread only, as the players it makes.
#pragma once

#include <memory>

#include "platform/audio/AudioPlayer.h"

namespace nolt {

class AudioPlayerMaker {
public:
    virtual ~AudioPlayerMaker() = default;

    virtual std::unique_ptr<AudioPlayer> make() = 0;
};

}  // namespace nolt

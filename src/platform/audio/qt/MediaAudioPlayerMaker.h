// Makes Qt Multimedia's players (MediaAudioPlayer), each on the default sound output.
//
// Main thread, inside a Qt application.
#pragma once

#include <memory>

#include "platform/audio/AudioPlayerMaker.h"
#include "platform/audio/qt/MediaAudioPlayer.h"

namespace nolt {

class MediaAudioPlayerMaker final : public AudioPlayerMaker {
public:
    std::unique_ptr<AudioPlayer> make() override { return std::make_unique<MediaAudioPlayer>(); }
};

}  // namespace nolt

// A change the sound server reported: a default device changed, an application stream appeared
// or ended, or the server went away (every recording has then ended and new ones fail with
// AudioError::Kind::noServer). `stream` is the stream's index for the stream kinds. A plain value.
#pragma once

#include <cstdint>
#include <functional>

namespace nolt {

struct AudioEvent {
    enum class Kind {
        defaultInputChanged,
        defaultOutputChanged,
        playbackStreamAdded,
        playbackStreamRemoved,
        recordingStreamAdded,
        recordingStreamRemoved,
        serverLost,
    };

    Kind kind = Kind::serverLost;
    std::uint32_t stream = 0;

    bool operator==(const AudioEvent&) const = default;
};

// Called on the sound server's thread, after the cached route and stream lists already show
// the change. Same rules as BlockHandler.
using AudioEventHandler = std::function<void(const AudioEvent&)>;

}  // namespace nolt

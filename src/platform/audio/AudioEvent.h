// A change the sound server reported: a default device changed, an input device (not a sink's
// monitor) came or went, an application stream appeared or ended, a playback stream moved to
// another output (or was linked to its first: PipeWire describes a new stream before it links
// it, and names its output in a change that follows), or the server went away (every
// recording has then ended and new ones fail with AudioError::Kind::noServer). `stream` is the
// stream's index for the stream kinds and the device's for the input kinds, whose `bus` is the
// server's "device.bus" ("usb", "bluetooth", "pci", …; empty when it names none). A plain value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nolt {

struct AudioEvent {
    enum class Kind {
        defaultInputChanged,
        defaultOutputChanged,
        playbackStreamAdded,
        playbackStreamRemoved,
        playbackStreamMoved,
        recordingStreamAdded,
        recordingStreamRemoved,
        inputDeviceAdded,
        inputDeviceRemoved,
        serverLost,
    };

    Kind kind = Kind::serverLost;
    std::uint32_t stream = 0;
    std::string bus;

    bool operator==(const AudioEvent&) const = default;
};

// Called on the sound server's thread, after the cached route and stream lists already show
// the change. Same rules as BlockHandler.
using AudioEventHandler = std::function<void(const AudioEvent&)>;

}  // namespace nolt

// One application stream the sound server knows: a playback stream (a sink input) or a
// recording stream (a source output), with what the application said about itself. `pid` is
// absent when the client did not give it; `flatpakID` is the sandbox's application id, which a
// Flatpak app's stream carries instead of a useful executable name. A corked stream is open
// but paused: it moves no sound. `output` is the sink a playback stream plays into (empty for
// a recording stream, or while the server has not described that sink). A plain value.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

struct AudioStreamInfo {
    std::uint32_t index = 0;
    std::optional<pid_t> pid;
    std::string binary;           // the executable's file name, as the client reported it
    std::string applicationName;  // e.g. "Firefox"
    std::string flatpakID;        // e.g. "org.mozilla.firefox"; empty outside a sandbox
    bool corked = false;
    std::string output;  // playback streams: the sink's id (AudioDevice::id)

    bool operator==(const AudioStreamInfo&) const = default;
};

}  // namespace nolt

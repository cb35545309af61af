// Where sound goes in and out right now: the sound server's default input (a source) and
// default output (a sink). `id` is the server's device name, stable while the device exists and
// comparable between snapshots; `name` is its description for people ("Unknown device" when
// the server gives none). `server` is the sound server's own name and version ("pulseaudio
// 16.1", "PulseAudio (on PipeWire 1.0.5) 15.0.0"), empty until it has told them. Plain values.
#pragma once

#include <string>

namespace nolt {

struct AudioDevice {
    std::string id;
    std::string name;

    bool operator==(const AudioDevice&) const = default;
};

struct AudioRoute {
    AudioDevice input;
    AudioDevice output;
    std::string server;

    bool operator==(const AudioRoute&) const = default;
};

}  // namespace nolt

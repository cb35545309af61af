// What a recording listens to: the default input (it follows the default when that changes),
// everything a sink plays (its monitor), or what one playback stream plays (that stream's
// monitor, so other applications on the same sink are not heard). A plain value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace nolt {

struct AudioInput {
    enum class Kind { defaultInput, sinkMonitor, streamMonitor };

    Kind kind = Kind::defaultInput;
    std::string sink;            // sinkMonitor: the sink's id (AudioDevice::id)
    std::uint32_t stream = 0;    // streamMonitor: the playback stream's index

    static AudioInput defaultInput() { return {}; }
    static AudioInput monitorOfSink(std::string sink) { return {Kind::sinkMonitor, std::move(sink), 0}; }
    static AudioInput monitorOfStream(std::uint32_t stream) { return {Kind::streamMonitor, {}, stream}; }

    bool operator==(const AudioInput&) const = default;
};

}  // namespace nolt

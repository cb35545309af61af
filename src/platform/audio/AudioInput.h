// What a recording listens to: the default input (it follows the default when that changes),
// everything a sink plays (its monitor), what one playback stream plays (that stream's
// monitor, so other applications on the same sink are not heard), or one source by its name
// (such as the echo-cancelled source of a module the app loaded). A plain value.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace nolt {

struct AudioInput {
    enum class Kind { defaultInput, sinkMonitor, streamMonitor, namedSource };

    Kind kind = Kind::defaultInput;
    std::string sink;          // sinkMonitor: the sink's id (AudioDevice::id)
    std::uint32_t stream = 0;  // streamMonitor: the playback stream's index
    std::string source;        // namedSource: the source's id

    static AudioInput defaultInput() { return {}; }
    static AudioInput monitorOfSink(std::string sink) { return {Kind::sinkMonitor, std::move(sink), 0}; }
    static AudioInput monitorOfStream(std::uint32_t stream) { return {Kind::streamMonitor, {}, stream}; }
    static AudioInput namedSource(std::string source) { return {Kind::namedSource, {}, 0, std::move(source)}; }

    bool operator==(const AudioInput&) const = default;
};

}  // namespace nolt

// Which application's playback makes up the call audio. A stream belongs to it when any given
// trait matches: the process id, the binary or the application name, because a browser or a
// Flatpak often plays from a helper process whose id is not the one the person picked. Empty
// traits match nothing. everyOtherThan(pid) is the other form: every playback stream but those of
// one process, so that the app records the call without its own sounds. Either form may be kept
// to the streams of one output. A plain value.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/audio/AudioStreamInfo.h"

namespace nolt {

struct AudioApplication {
    std::optional<pid_t> pid;
    std::string binary;
    std::string applicationName;
    // Set: every stream except this process's; the traits above are then not used.
    std::optional<pid_t> excludedPid;
    // Set: only streams playing into this output (AudioDevice::id).
    std::string output;

    static AudioApplication everyOtherThan(pid_t process, std::string output = {}) {
        return {.excludedPid = process, .output = std::move(output)};
    }

    bool owns(const AudioStreamInfo& stream) const {
        if (!output.empty() && stream.output != output) return false;
        if (excludedPid) return stream.pid != excludedPid;
        return (pid && stream.pid == pid) || (!binary.empty() && stream.binary == binary) ||
               (!applicationName.empty() && stream.applicationName == applicationName);
    }

    bool operator==(const AudioApplication&) const = default;
};

}  // namespace nolt

// Which application's playback makes up the call audio. A stream belongs to it when any given
// trait matches: the process id, the binary or the application name, because a browser or a
// Flatpak often plays from a helper process whose id is not the one the person picked. Empty
// traits match nothing. A plain value.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/audio/AudioStreamInfo.h"

namespace nolt {

struct AudioApplication {
    std::optional<pid_t> pid;
    std::string binary;
    std::string applicationName;

    bool owns(const AudioStreamInfo& stream) const {
        return (pid && stream.pid == pid) || (!binary.empty() && stream.binary == binary) ||
               (!applicationName.empty() && stream.applicationName == applicationName);
    }

    bool operator==(const AudioApplication&) const = default;
};

}  // namespace nolt

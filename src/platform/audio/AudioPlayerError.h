// Why a recording could not be played: the file is missing or is not audio the player reads,
// or the desktop has no sound output. message() is the sentence for the person; caseName() and
// detail (the media framework's own words) are for diagnostic events. A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct AudioPlayerError {
    enum class Kind {
        missing,     // no file at the path
        unreadable,  // the file is not audio the player can decode
        noOutput,    // no sound output to play to
        failed,      // anything else the media framework reported
    };

    Kind kind = Kind::failed;
    std::string detail;

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const AudioPlayerError&) const = default;
};

}  // namespace nolt

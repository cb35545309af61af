// Why a recording could not start or the sound server could not be reached. message() is the
// sentence for the person; caseName() and detail (the sound server's own words) are for
// diagnostic events. A plain value.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct AudioError {
    enum class Kind {
        noServer,      // no sound server answers, or it went away
        noDevice,      // the sink or stream to record no longer exists
        streamFailed,  // the server refused or ended the recording stream
    };

    Kind kind = Kind::streamFailed;
    std::string detail;

    std::string message() const;
    std::string_view caseName() const;

    bool operator==(const AudioError&) const = default;
};

}  // namespace nolt

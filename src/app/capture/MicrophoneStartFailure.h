// The microphone could not record, so the recording did not start: the microphone source's own
// description, and why system audio is not recorded either when that was also so. A plain value.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct MicrophoneStartFailure {
    std::string detail;
    std::optional<std::string> systemAudioReason;

    // "The microphone could not record: <detail>." and, with a reason, " System audio could
    // not start either: <reason>."
    std::string errorDescription() const;

    bool operator==(const MicrophoneStartFailure&) const = default;
};

}  // namespace nolt

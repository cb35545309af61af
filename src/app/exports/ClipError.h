// Why a clip could not be cut, each with the sentence the person reads. A plain value.
#pragma once

#include <string>

namespace nolt {

struct ClipError {
    enum class Code {
        outsideRecording,  // the passage lies outside the saved recording
        exportUnavailable, // FFmpeg could not be started for the recording
        sourceRecording,   // the destination is the recording itself
        invalidOutput,     // the cut produced no complete file
        fileFailure,       // a file operation failed; `detail` says which
    };

    Code code = Code::invalidOutput;
    std::string detail;

    std::string message() const;
    bool operator==(const ClipError&) const = default;
};

}  // namespace nolt

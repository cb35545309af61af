// Why a clip could not be cut, each with the sentence the person reads. A plain value.
#pragma once

#include <string>

namespace nolt {

struct ClipError {
    enum class Code {
        outsideRecording,   // the passage lies outside the saved recording
        exportUnavailable,  // the recording holds no audio that can be exported
        sourceRecording,    // the destination is the recording itself
        replacedRecording,  // another file took the recording's name after it was chosen
        invalidOutput,      // the cut produced no complete file
        fileFailure,        // a file operation failed; `detail` says which
    };

    Code code = Code::invalidOutput;
    std::string detail;

    std::string message() const;
    bool operator==(const ClipError&) const = default;
};

}  // namespace nolt

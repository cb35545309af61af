// Why a saved recording could not be opened or read: which step failed and the decoder's own
// description of the problem. The path is not part of message(), so the sentence can be shown
// or logged without naming user folders. A plain value.
#pragma once

#include <string>

namespace nolt {

struct AudioFileError {
    enum class Step {
        open,  // the file is missing, unreadable or holds no audio a decoder knows
        read,  // decoding stopped part-way through the file
    };

    Step step = Step::open;
    // The decoder's or the system's text ("Invalid data found when processing input").
    std::string detail;

    // "Nolt could not open a recording: <detail>." or "Nolt could not read a recording: <detail>."
    std::string message() const;

    bool operator==(const AudioFileError&) const = default;
};

}  // namespace nolt

/*
 * Gives each failure code a fixed sentence, except a file failure, whose text is whatever the
 * creator put in `detail`.
 */
#include "app/exports/ClipError.h"

namespace nolt {

std::string ClipError::message() const {
    switch (code) {
        case Code::outsideRecording: return "This passage is outside the saved recording.";
        case Code::exportUnavailable: return "This computer could not prepare an audio export for this recording.";
        case Code::sourceRecording:
            return "Choose a different file for the clip so the original recording is preserved.";
        case Code::replacedRecording:
            return "The recording was replaced after this passage was chosen, so no clip was made.";
        case Code::invalidOutput:
            return "The audio export did not produce a complete file. The existing file was kept.";
        case Code::fileFailure: return detail;
    }
    // Reached only with a value outside the enumerators; the switch has no default, so compilers
    // can warn about an unhandled code.
    return detail;
}

}  // namespace nolt

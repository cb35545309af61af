/*
 * Builds the sentence shown for a failed microphone start, adding a full stop only when the detail
 * lacks one.
 */
#include "app/capture/MicrophoneStartFailure.h"

namespace nolt {

std::string MicrophoneStartFailure::errorDescription() const {
    std::string text = "The microphone could not record: " + detail;
    if (text.empty() || text.back() != '.') text += '.';
    if (systemAudioReason) text += " System audio could not start either: " + *systemAudioReason + ".";
    return text;
}

}  // namespace nolt

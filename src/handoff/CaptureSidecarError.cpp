/*
 * Chooses the sentence for a refused capture from its case alone; the payload fields play no part.
 */
#include "handoff/CaptureSidecarError.h"

#include "handoff/CapturePhoto.h"

namespace nolt {

std::string CaptureSidecarError::message() const {
    switch (kind) {
        case Case::unsupportedSchemaVersion:
            return "This recording needs a newer version of Nolt. Update Nolt on this computer and try again. "
                   "The recorder keeps its copy.";
        case Case::invalidPhoto:
            // The limits come from CapturePhoto's constants, so the sentence follows when they
            // change.
            return "A photo could not be verified. Keep each image under " +
                   std::to_string(CapturePhoto::maximumMebibytes) + " MB and each recording under " +
                   std::to_string(CapturePhoto::maximumCount) + " photos. Your audio is kept.";
        case Case::photoCaptionsTooLarge:
            return "The recording\u2019s photo captions are too large. Shorten this caption and try again. "
                   "Your audio is kept.";
        // Takes the ten other cases. A case added to the enumeration lands here too, until it gets
        // a sentence of its own.
        default:
            return "This recorder capture has invalid metadata and could not be imported. The recorder keeps its copy.";
    }
}

}  // namespace nolt

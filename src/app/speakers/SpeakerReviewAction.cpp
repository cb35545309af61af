/*
 * Turns each refusal into a fixed sentence; with no default case in the switch, compiler warnings
 * can point out a new enumerator that lacks one.
 */
#include "app/speakers/SpeakerReviewAction.h"

namespace nolt {

std::string_view message(SpeakerReviewError error) {
    switch (error) {
        case SpeakerReviewError::busy:
            return "Finish recording or processing before changing speakers. You can still review the passages.";
        case SpeakerReviewError::changed:
            return "Speaker information changed elsewhere. Review the latest groups and try again.";
        case SpeakerReviewError::missing: return "This meeting is no longer available.";
        case SpeakerReviewError::invalid:
            return "Choose existing passages and a speaker or name before making this change.";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace nolt

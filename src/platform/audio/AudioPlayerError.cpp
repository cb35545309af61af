/*
 * Gives each playback failure its sentence and its diagnostic name, chosen by kind alone.
 */
#include "platform/audio/AudioPlayerError.h"

namespace nolt {

std::string AudioPlayerError::message() const {
    switch (kind) {
        case Kind::missing: return "The recording's audio file is missing, so it can't be played.";
        case Kind::unreadable: return "The recording's audio file can't be read, so it can't be played.";
        case Kind::noOutput: return "No sound output is available. Check your sound settings, then try again.";
        case Kind::failed: return "The recording couldn't be played.";
    }
    // Only a value outside the enumeration gets here; it reads the same as failed.
    return "The recording couldn't be played.";
}

std::string_view AudioPlayerError::caseName() const {
    switch (kind) {
        case Kind::missing: return "missing";
        case Kind::unreadable: return "unreadable";
        case Kind::noOutput: return "noOutput";
        case Kind::failed: return "failed";
    }
    // Matches the sentence fallback above, so both methods treat an unknown kind as failed.
    return "failed";
}

}  // namespace nolt

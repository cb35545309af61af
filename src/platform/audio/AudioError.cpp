/*
 * Gives each failure kind its sentence for the person and its fixed name for diagnostics; detail
 * enters neither.
 */
#include "platform/audio/AudioError.h"

namespace nolt {

std::string AudioError::message() const {
    switch (kind) {
        case Kind::noServer:
            return "No sound server is running, so Nolt can't record. Start PulseAudio or PipeWire (or log in to "
                   "a desktop session), then try again.";
        case Kind::noDevice:
            return "The sound device or application to record is no longer there. Check your sound settings, then "
                   "try again.";
        case Kind::streamFailed:
            return "The sound server couldn't start the recording. Check your sound settings, then try again.";
    }
    // Reached only by a value outside the enumeration, since the switch returns for all three
    // kinds and has no default.
    return "The sound server couldn't start the recording.";
}

std::string_view AudioError::caseName() const {
    switch (kind) {
        case Kind::noServer: return "noServer";
        case Kind::noDevice: return "noDevice";
        case Kind::streamFailed: return "streamFailed";
    }
    // The same fallback as the default value of kind, so the name is never empty.
    return "streamFailed";
}

}  // namespace nolt

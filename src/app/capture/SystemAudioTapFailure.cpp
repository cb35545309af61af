/*
 * Maps the failure kind to fixed texts: a stored name, a reason phrase, and two sentences built
 * round that phrase. The status stays out of the texts and goes to the diagnostic fields, so a
 * phrase has to read well after "because" and carry no full stop of its own.
 */
#include "app/capture/SystemAudioTapFailure.h"

namespace nolt {

std::string_view storedText(SystemAudioTapFailure::Kind kind) {
    using Kind = SystemAudioTapFailure::Kind;
    // Without a default label a compiler can warn when a new kind has no text; the return after
    // the switch covers a value outside the enum.
    switch (kind) {
        case Kind::tapCreation: return "tapCreation";
        case Kind::aggregateCreation: return "aggregateCreation";
        case Kind::ioProc: return "ioProc";
        case Kind::deviceStart: return "deviceStart";
        case Kind::unsupportedSystem: return "unsupportedSystem";
        case Kind::permissionNotGranted: return "permissionNotGranted";
        case Kind::permissionPending: return "permissionPending";
        case Kind::noAudioArrived: return "noAudioArrived";
        case Kind::formatUnavailable: return "formatUnavailable";
    }
    return "tapCreation";
}

std::string_view SystemAudioTapFailure::caseName() const { return storedText(kind); }

std::string_view SystemAudioTapFailure::reasonPhrase() const {
    // Some kinds share a phrase, so the sentence does not tell them apart: tapCreation and
    // formatUnavailable read the same, while caseName differs.
    switch (kind) {
        case Kind::tapCreation:
        case Kind::formatUnavailable: return "the sound server could not record the call app's audio";
        case Kind::aggregateCreation:
        case Kind::ioProc:
        case Kind::deviceStart: return "the sound server could not start recording the call app's audio";
        case Kind::unsupportedSystem: return "no sound server (PulseAudio or PipeWire) is running";
        case Kind::permissionNotGranted: return "the sound server does not let Nolt record other apps' sound";
        case Kind::permissionPending: return "the sound server is still being checked for other apps' sound";
        case Kind::noAudioArrived: return "the sound server did not deliver any sound to the new engine";
    }
    return "the sound server could not record the call app's audio";
}

std::string SystemAudioTapFailure::errorDescription() const {
    return "System audio could not start because " + std::string(reasonPhrase()) + ".";
}

std::string SystemAudioTapFailure::fallbackNotice() const {
    return "System audio used the standard recorder because " + std::string(reasonPhrase()) + ".";
}

DiagnosticFields SystemAudioTapFailure::diagnosticFields() const {
    DiagnosticFields fields{{DiagnosticField::kind, DiagnosticValue::name(kind)}};
    const bool carriesStatus = kind == Kind::tapCreation || kind == Kind::aggregateCreation || kind == Kind::ioProc ||
                               kind == Kind::deviceStart;
    // A status set on another kind, such as noAudioArrived, is dropped. A status of 0 is still
    // logged, as the test asks whether a value is present.
    if (carriesStatus && status) fields.set(DiagnosticField::errorCode, DiagnosticValue::integer(*status));
    return fields;
}

}  // namespace nolt

/*
 * Picks the sentence and the log fields of a failure by the alternative the variant holds.
 */
#include "app/capture/CaptureStartError.h"

namespace nolt {

std::string describe(const CaptureStartError& error) {
    if (const auto* tap = std::get_if<SystemAudioTapFailure>(&error)) return tap->errorDescription();
    if (const auto* microphone = std::get_if<MicrophoneStartFailure>(&error)) return microphone->errorDescription();
    // Only this alternative is left; a further type in the variant would throw here until it gets
    // its own test above.
    return std::get<CaptureSourceError>(error).message;
}

DiagnosticFields diagnosticFields(const CaptureStartError& error) {
    if (const auto* tap = std::get_if<SystemAudioTapFailure>(&error)) return tap->diagnosticFields();
    if (const auto* source = std::get_if<CaptureSourceError>(&error)) return source->fields;
    return {};
}

}  // namespace nolt

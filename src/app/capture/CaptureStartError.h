// Why a capture source, or a whole recording, could not start: the per-application engine's
// failure (which leads to the fallbacks), the microphone's (which ends the start), or any other
// source's error with its sentence and its diagnostic fields. A plain value: any thread.
#pragma once

#include <string>
#include <variant>

#include "app/capture/MicrophoneStartFailure.h"
#include "app/capture/SystemAudioTapFailure.h"
#include "core/diagnostics/DiagnosticFields.h"

namespace nolt {

struct CaptureSourceError {
    std::string message;
    // errorDomain and errorCode (or kind) of the underlying failure.
    DiagnosticFields fields;

    bool operator==(const CaptureSourceError&) const = default;
};

using CaptureStartError = std::variant<SystemAudioTapFailure, MicrophoneStartFailure, CaptureSourceError>;

// The sentence for the person.
std::string describe(const CaptureStartError& error);
// The diagnostic fields of the error.
DiagnosticFields diagnosticFields(const CaptureStartError& error);

}  // namespace nolt

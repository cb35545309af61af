// Why the per-application call audio could not be recorded: the sound server refused to make
// or start the recording of the call app's streams (with its status), no sound server runs, the
// probe found the server unwilling or still busy, or no sound arrived. The texts are composed
// from one fixed reason phrase per case, never from the status, which goes to the diagnostic
// log as errorCode. A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/diagnostics/DiagnosticFields.h"

namespace nolt {

struct SystemAudioTapFailure {
    enum class Kind {
        tapCreation,
        aggregateCreation,
        ioProc,
        deviceStart,
        unsupportedSystem,
        permissionNotGranted,
        permissionPending,
        noAudioArrived,
        formatUnavailable,
    };

    Kind kind = Kind::tapCreation;
    // The sound server's status, for the four cases that carry one.
    std::optional<std::int32_t> status;

    static SystemAudioTapFailure withStatus(Kind kind, std::int32_t status) { return {kind, status}; }

    std::string_view caseName() const;
    std::string_view reasonPhrase() const;
    // "System audio could not start because <reason>."
    std::string errorDescription() const;
    // "System audio used the standard recorder because <reason>."
    std::string fallbackNotice() const;
    // `kind`, and `errorCode` for the cases with a status.
    DiagnosticFields diagnosticFields() const;

    bool operator==(const SystemAudioTapFailure&) const = default;
};

// The case name, which is also the `kind` of diagnostic events.
std::string_view storedText(SystemAudioTapFailure::Kind kind);

}  // namespace nolt

// Whether recording has shown it saves audible sound: the last check's report when there is
// one, else a stored receipt that is still valid for this build and route. The setup flow's
// banner, footer and screens read it. Pure: any thread.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/AudioRouteIdentity.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "core/model/MeetingCaptureMode.h"

namespace nolt::SetupReadiness {

struct Ready {
    // None for a check that just ran.
    std::optional<Timestamp> checkedAt;
    double microphoneLevel = 0;
    double systemLevel = 0;
    bool operator==(const Ready&) const = default;
};
struct NeedsAttention {
    // Microphone first, then system.
    std::vector<AudioArtifact::Source> failed;
    bool operator==(const NeedsAttention&) const = default;
};
struct NotChecked {
    bool operator==(const NotChecked&) const = default;
};
using Verdict = std::variant<Ready, NeedsAttention, NotChecked>;

// `failed`: the last check could not run.
Verdict verdict(const std::optional<CaptureDiagnosticReport>& report, bool failed,
                const std::optional<AudioCheckReceipt>& receipt, const std::optional<std::string>& fingerprint,
                const std::optional<AudioRouteIdentity>& route, MeetingCaptureMode mode);

inline bool isReady(const Verdict& verdict) { return std::holds_alternative<Ready>(verdict); }
// Whether the verdict names `source` among the failed ones.
bool failedSource(const Verdict& verdict, const AudioArtifact::Source& source);

}  // namespace nolt::SetupReadiness

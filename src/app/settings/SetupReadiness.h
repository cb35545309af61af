// Whether recording is ready on this computer, decided from the audio check: ready (with the
// levels the check measured, and the receipt's time when a stored receipt decides), needs
// attention (with the sources that gave no usable signal, microphone before system; empty when
// the failure is not tied to a source), or not checked. The first-run setup words its readiness
// messages from the verdict. Pure; any thread.
#pragma once

#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/AudioRouteIdentity.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "core/base/Timestamp.h"
#include "core/model/AudioArtifact.h"
#include "core/model/MeetingCaptureMode.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nolt::SetupReadiness {

struct Ready {
    std::optional<Timestamp> checkedAt;
    double microphoneLevel = 0;
    double systemLevel = 0;
    bool operator==(const Ready&) const = default;
};

struct NeedsAttention {
    std::vector<AudioArtifact::Source> failedSources;
    bool operator==(const NeedsAttention&) const = default;
};

struct NotChecked {
    bool operator==(const NotChecked&) const = default;
};

using Verdict = std::variant<Ready, NeedsAttention, NotChecked>;

// `report` is the latest check held in memory, `failed` whether that check ended with an error,
// `receipt` the stored receipt of the last passed check, `fingerprint` the running program's
// (none when its file cannot be read), `route` the current route's identity. With a report, the
// report alone decides; without one, `failed`, then the receipt's validity.
Verdict verdict(const std::optional<CaptureDiagnosticReport>& report, bool failed,
                const std::optional<AudioCheckReceipt>& receipt, const std::optional<std::string>& fingerprint,
                const std::optional<AudioRouteIdentity>& route, MeetingCaptureMode captureMode);

}  // namespace nolt::SetupReadiness

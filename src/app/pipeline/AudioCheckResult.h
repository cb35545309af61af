// The audio check's result from what the stopped run left: the two tracks (microphone first,
// then system audio) from the first saved recording of each source, the final health and the
// route readings. A track without a recording has no file and no length; a track whose file
// gives no level takes the highest live level of its source. Pure rules: any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/capture/CaptureDiagnosticReport.h"
#include "app/pipeline/AudioCheckTrackProbe.h"
#include "core/capture/CaptureHealth.h"
#include "core/model/AudioArtifact.h"
#include "platform/audio/AudioRoute.h"

namespace nolt::AudioCheckResult {

struct Inputs {
    std::filesystem::path folder;
    std::vector<AudioArtifact> artifacts;
    CaptureHealth finalHealth;
    ResolvedSystemAudioEngine engine = ResolvedSystemAudioEngine::outputMonitor;
    std::optional<std::string> fallbackNotice;
    std::optional<AudioRoute> routeAtStart;
    std::optional<AudioRoute> routeAtEnd;
    bool routeChanged = false;
};

CaptureDiagnosticReport report(const Inputs& inputs, const AudioCheckTrackProbe& probe);

// Whether the route's identity differs from the start's: one side without an identity and the
// other with one, or two identities with a different device id. Names never count.
bool routeChanged(const std::optional<AudioRoute>& start, const std::optional<AudioRoute>& now);

}  // namespace nolt::AudioCheckResult

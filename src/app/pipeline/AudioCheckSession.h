// The audio check's own capture run, as the check drives it: started once, sampled for its
// health once a second, stopped once. The app's session records into the check's private
// folder with no meeting; tests use a scripted one.
//
// Threads: main thread only; start() and stop() may do their waiting elsewhere.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "app/capture/CapturePlan.h"
#include "core/async/Task.h"
#include "core/capture/CaptureHealth.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

class AudioCheckSession {
public:
    virtual ~AudioCheckSession() = default;

    // Starts both sources; the failure's sentence for the person.
    virtual Task<std::expected<void, std::string>> start() = 0;
    // Stops the run; the saved recordings, with paths relative to the check's folder.
    virtual Task<std::vector<AudioArtifact>> stop() = 0;
    virtual CaptureHealth snapshot() = 0;
    // The system-audio engine of the plan that runs (outputMonitor before a plan runs).
    virtual ResolvedSystemAudioEngine engine() = 0;
    // The notice of the fallback the run took, if any.
    virtual std::optional<std::string> fallbackNotice() = 0;
};

}  // namespace nolt

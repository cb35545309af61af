// How a capture makes its sources: four functions, each call of the first three returning a
// new, stopped source. `outputMonitorAllowed` says, without asking the person anything, whether
// the standard recorder can be used at all. The production value is CaptureSources::production.
#pragma once

#include <functional>
#include <memory>

#include "app/capture/CaptureSource.h"

namespace nolt {

struct CaptureSourceFactory {
    // The standard recorder, also recording the microphone when asked.
    std::function<std::unique_ptr<CaptureSource>(bool includeMicrophone)> outputMonitor;
    // The call app's own playback.
    std::function<std::unique_ptr<CaptureSource>()> applicationAudio;
    // The microphone, with echo reduction when asked.
    std::function<std::unique_ptr<CaptureSource>(bool voiceProcessing)> microphone;
    std::function<bool()> outputMonitorAllowed;
};

}  // namespace nolt

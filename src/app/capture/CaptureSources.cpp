/*
 * Packs the sound system, the log and the person's choices into functions that a capture calls
 * whenever it needs a source. The system and the log are held by reference, so they must outlive
 * the factory too; the choices are copied.
 */
#include "app/capture/CaptureSources.h"

#include "app/capture/MicrophoneSource.h"
#include "app/capture/StandardRecorderSource.h"

#include <unistd.h>

namespace nolt {

CallAudioSource::CallApplication CaptureSources::everyOtherApplication() {
    // The process id is read once, when the function is made, not at each call.
    return [self = getpid()] { return std::optional(AudioApplication::everyOtherThan(self)); };
}

CaptureSourceFactory CaptureSources::production(AudioSystem& system, DiagnosticLog& log, Choices choices) {
    return {
        .outputMonitor = [&system, &log](bool includeMicrophone) -> std::unique_ptr<CaptureSource> {
            return std::make_unique<StandardRecorderSource>(system, log, includeMicrophone);
        },
        .applicationAudio = [&system, &log, application = choices.callApplication]() -> std::unique_ptr<CaptureSource> {
            return std::make_unique<CallAudioSource>(system, log, application);
        },
        .microphone = [&system, &log,
                       microphone = choices.microphone](bool voiceProcessing) -> std::unique_ptr<CaptureSource> {
            // An unset function is tested for first, because calling it would throw.
            return std::make_unique<MicrophoneSource>(system, log, voiceProcessing,
                                                      microphone ? microphone() : std::nullopt);
        },
        .outputMonitorAllowed = [&system] { return !system.route().output.id.empty() && system.modules().has_value(); },
    };
}

}  // namespace nolt

#include "app/capture/CaptureSources.h"

#include "app/capture/MicrophoneSource.h"
#include "app/capture/StandardRecorderSource.h"

namespace nolt {

CaptureSourceFactory CaptureSources::production(AudioSystem& system, DiagnosticLog& log,
                                                CallAudioSource::CallApplication application) {
    return {
        .screenCaptureKit = [&system, &log](bool includeMicrophone) -> std::unique_ptr<CaptureSource> {
            return std::make_unique<StandardRecorderSource>(system, log, includeMicrophone);
        },
        .coreAudioTap = [&system, &log, application]() -> std::unique_ptr<CaptureSource> {
            return std::make_unique<CallAudioSource>(system, log, application);
        },
        .microphone = [&system, &log](bool voiceProcessing) -> std::unique_ptr<CaptureSource> {
            return std::make_unique<MicrophoneSource>(system, log, voiceProcessing);
        },
        .screenCaptureAllowed = [&system] { return !system.route().output.id.empty() && system.modules().has_value(); },
    };
}

}  // namespace nolt

// The production source factory: the standard recorder, the call app's own audio and the
// microphone on the sound server. The standard recorder counts as allowed when the server
// answers and offers a default output to record; asking never prompts anyone. Every call makes a new,
// stopped source; the factory holds none. The AudioSystem and the log must outlive every
// source made.
#pragma once

#include "app/capture/CallAudioSource.h"
#include "app/capture/CaptureSourceFactory.h"

namespace nolt::CaptureSources {

// What the person chose: the call application, and the microphone (a source id; none: the
// default input), asked each time a source is made; unset, it is always the default input.
struct Choices {
    CallAudioSource::CallApplication callApplication;
    std::function<std::optional<std::string>()> microphone;
};

// The call audio on this system: every application's playback but this process's own, so that
// the app's own sounds (a played meeting, the audio check's tone) never reach the call track.
CallAudioSource::CallApplication everyOtherApplication();

CaptureSourceFactory production(AudioSystem& system, DiagnosticLog& log, Choices choices);

}  // namespace nolt::CaptureSources

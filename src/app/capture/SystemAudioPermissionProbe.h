// Whether the sound server lets this app record other applications' playback right now, asked
// before the call audio starts. Linux has no permission prompt for it: what can fail is the
// server itself, so the probe asks the server for an answer (its module list) and says
// "granted" when it answers, "notGranted" when it refuses, "noCallbacks" when no server
// answers, and "pending" at once while another probe is still waiting. The last finished
// verdict is kept for the audio check's technical details. Each verdict is logged as
// "systemAudio.permissionProbe" (category permissions).
//
// Threads: any but a sound-server thread; process-wide state under one lock.
#pragma once

#include <optional>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "platform/audio/AudioSystem.h"

namespace nolt::SystemAudioPermissionProbe {

enum class Verdict { granted, notGranted, noCallbacks, pending };
std::string_view storedText(Verdict verdict);

struct Result {
    Verdict verdict = Verdict::pending;
    Timestamp at;
};

Verdict run(AudioSystem& system, DiagnosticLog& log, const Clock& clock);
// None before the first probe ended.
std::optional<Result> lastResult();

}  // namespace nolt::SystemAudioPermissionProbe

// Which engines a recording uses. The stored choice (SystemAudioEngine) resolves to the engine
// a run records call or system audio with: the per-application call audio ("coreAudioTap", the
// call app's own playback streams) only when chosen explicitly, otherwise the standard recorder
// ("screenCaptureKit", everything the default output plays). A CapturePlan is one start's
// choice of system engine, microphone and whether system audio is recorded at all; `fallback`
// is the plan to try when the per-application engine cannot start. The case names are the
// stored texts. Plain values: any thread.
#pragma once

#include <optional>
#include <string_view>

#include "app/store/SystemAudioEngine.h"

namespace nolt {

enum class ResolvedSystemAudioEngine { applicationAudio, outputMonitor };

std::string_view storedText(ResolvedSystemAudioEngine engine);
// Nothing for a text that is none of the cases.
std::optional<ResolvedSystemAudioEngine> resolvedSystemAudioEngineFromText(std::string_view text);

// Only an explicit applicationAudio gives the per-application engine; nothing else is consulted.
ResolvedSystemAudioEngine resolve(SystemAudioEngine engine);

struct CapturePlan {
    // How the microphone is recorded: its own source (with or without echo reduction), or as
    // part of the standard recorder's stream.
    struct Microphone {
        enum class Kind { audioEngine, standardStream };
        Kind kind = Kind::audioEngine;
        bool voiceProcessing = false;  // audioEngine only

        static Microphone audioEngine(bool voiceProcessing) { return {Kind::audioEngine, voiceProcessing}; }
        static Microphone standardStream() { return {Kind::standardStream, false}; }
        bool isVoiceProcessingEngine() const { return kind == Kind::audioEngine && voiceProcessing; }
        bool operator==(const Microphone&) const = default;
    };

    ResolvedSystemAudioEngine system = ResolvedSystemAudioEngine::outputMonitor;
    Microphone microphone = Microphone::standardStream();
    bool recordsSystemAudio = true;

    // The first plan of a recording from the device settings.
    static CapturePlan initial(ResolvedSystemAudioEngine system, bool reduceMicEcho);
    // The standard-recorder plan to try after the per-application engine failed; none for a
    // plan that already uses the standard recorder.
    std::optional<CapturePlan> fallback() const;
    // The plan that records the microphone alone, keeping this plan's system engine.
    CapturePlan microphoneOnly() const;

    bool operator==(const CapturePlan&) const = default;
};

}  // namespace nolt

// How this machine captures call and system audio, as the device settings store it:
// "automatic", "coreAudioTap" (the per-application capture) or "screenCaptureKit" (the output's
// monitor). Plain functions: any thread.
#pragma once

#include <optional>
#include <string_view>

namespace nolt {

enum class SystemAudioEngine { automatic, applicationAudio, outputMonitor };

constexpr std::string_view storedText(SystemAudioEngine engine) {
    switch (engine) {
        case SystemAudioEngine::applicationAudio: return "coreAudioTap";
        case SystemAudioEngine::outputMonitor: return "screenCaptureKit";
        case SystemAudioEngine::automatic: break;
    }
    return "automatic";
}

// Nothing for a text that is none of the cases.
constexpr std::optional<SystemAudioEngine> systemAudioEngineFromText(std::string_view text) {
    for (SystemAudioEngine engine :
         {SystemAudioEngine::automatic, SystemAudioEngine::applicationAudio, SystemAudioEngine::outputMonitor}) {
        if (storedText(engine) == text) return engine;
    }
    return std::nullopt;
}

}  // namespace nolt

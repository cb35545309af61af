#include "app/capture/CapturePlan.h"

#include <array>

namespace nolt {
namespace {

constexpr std::array<std::string_view, 2> resolvedTexts{"coreAudioTap", "screenCaptureKit"};

}  // namespace

std::string_view storedText(ResolvedSystemAudioEngine engine) {
    return resolvedTexts[static_cast<std::size_t>(engine)];
}

std::optional<ResolvedSystemAudioEngine> resolvedSystemAudioEngineFromText(std::string_view text) {
    for (std::size_t i = 0; i < resolvedTexts.size(); ++i)
        if (resolvedTexts[i] == text) return static_cast<ResolvedSystemAudioEngine>(i);
    return std::nullopt;
}

ResolvedSystemAudioEngine resolve(SystemAudioEngine engine) {
    return engine == SystemAudioEngine::applicationAudio ? ResolvedSystemAudioEngine::applicationAudio
                                                         : ResolvedSystemAudioEngine::outputMonitor;
}

CapturePlan CapturePlan::initial(ResolvedSystemAudioEngine system, bool reduceMicEcho) {
    Microphone microphone = reduceMicEcho                                        ? Microphone::audioEngine(true)
                            : system == ResolvedSystemAudioEngine::outputMonitor ? Microphone::standardStream()
                                                                                 : Microphone::audioEngine(false);
    return {system, microphone, true};
}

std::optional<CapturePlan> CapturePlan::fallback() const {
    if (system == ResolvedSystemAudioEngine::outputMonitor) return std::nullopt;
    return CapturePlan{
        ResolvedSystemAudioEngine::outputMonitor,
        microphone.isVoiceProcessingEngine() ? Microphone::audioEngine(true) : Microphone::standardStream(), true};
}

CapturePlan CapturePlan::microphoneOnly() const {
    return {system, Microphone::audioEngine(microphone.isVoiceProcessingEngine()), false};
}

}  // namespace nolt

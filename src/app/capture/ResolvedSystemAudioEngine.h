// Which engine records system audio in a run: the standard one (the default output's monitor)
// or the per-application one (the call app's own playback streams). The names are the ones
// written in the audio check's technical details. A plain value.
#pragma once

#include <string_view>

namespace nolt {

enum class ResolvedSystemAudioEngine { screenCaptureKit, coreAudioTap };

constexpr std::string_view name(ResolvedSystemAudioEngine engine) {
    return engine == ResolvedSystemAudioEngine::coreAudioTap ? "coreAudioTap" : "screenCaptureKit";
}

}  // namespace nolt

// The system-audio engine by the name the Settings picker gives it, which checks and the
// report a person sends show: "Standard" or "Other apps only (beta)". The stored texts
// (storedText) stay what files and peers read. Pure: any thread.
#pragma once

#include <string_view>

#include "app/capture/CapturePlan.h"

namespace nolt {

inline std::string_view displayName(ResolvedSystemAudioEngine engine) {
    return engine == ResolvedSystemAudioEngine::applicationAudio ? "Other apps only (beta)" : "Standard";
}

}  // namespace nolt

// Which engine finds the speakers of a recording on this machine, as the device settings store
// it: "automatic", "nemotron3" or "offlineVBx". A text that names no case reads as automatic.
// Plain functions: any thread.
#pragma once

#include <string_view>

namespace nolt {

enum class SpeakerEnginePreference { automatic, nemotron3, offlineVBx };

constexpr std::string_view storedText(SpeakerEnginePreference engine) {
    switch (engine) {
        case SpeakerEnginePreference::nemotron3: return "nemotron3";
        case SpeakerEnginePreference::offlineVBx: return "offlineVBx";
        case SpeakerEnginePreference::automatic: break;
    }
    return "automatic";
}

constexpr SpeakerEnginePreference speakerEngineFromText(std::string_view text) {
    for (SpeakerEnginePreference engine : {SpeakerEnginePreference::nemotron3, SpeakerEnginePreference::offlineVBx}) {
        if (storedText(engine) == text) return engine;
    }
    return SpeakerEnginePreference::automatic;
}

}  // namespace nolt

// The speaker engines that "Find speakers" can run, and the person's stored choice of one.
// Raw values are the stored texts. On this platform the standard engine is Nolt's own voice
// clustering (VoiceClusteringEngine), which needs no model file; the other three engines name
// models that are not available here. The preference itself is the device settings' type.
// Plain values; any thread.
#pragma once

#include <optional>
#include <string_view>

#include "app/store/SpeakerEnginePreference.h"

namespace nolt {

enum class SpeakerEngine { offlineVBx, lsEEND, sortformer, nemotron3 };

// "offlineVBx", "lsEEND", "sortformer", "nemotron3".
std::string_view storedText(SpeakerEngine engine);
std::optional<SpeakerEngine> speakerEngineFromStoredText(std::string_view text);
// The engine's name in the app's texts: "Standard (VBx)", "LS-EEND", "NVIDIA Sortformer",
// "NVIDIA Nemotron 3".
std::string_view displayName(SpeakerEngine engine);

// The setting `speakerEngine` of this machine's preferences, read strictly: none for a text that
// names no case.
std::optional<SpeakerEnginePreference> speakerEnginePreferenceFromStoredText(std::string_view text);
// "Automatic (recommended)", "NVIDIA Nemotron 3", "Standard (VBx)".
std::string_view settingsLabel(SpeakerEnginePreference preference);
// The engine "Find speakers" uses: for automatic, Nemotron 3 when its model is on disk, else
// the standard engine.
SpeakerEngine engineFor(SpeakerEnginePreference preference, bool nemotron3Downloaded);

}  // namespace nolt

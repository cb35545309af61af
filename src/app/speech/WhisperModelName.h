// The names a person reads for the neural speech model versions that whisper.cpp runs: the
// model is "Whisper" and its version ("Whisper v3"), as the Settings model picker's "(v3)"
// and "(v2)" name them; whisper.cpp is the engine that runs it, not the model. Pure: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::WhisperModelName {

inline constexpr std::string_view v3 = "Whisper v3";
inline constexpr std::string_view v2English = "Whisper v2 (English)";
inline constexpr std::string_view v3Multilingual = "Whisper v3 (multilingual)";

// "Whisper " and the stored version text ("v3" gives "Whisper v3").
inline std::string of(std::string_view version) { return "Whisper " + std::string(version); }

}  // namespace nolt::WhisperModelName

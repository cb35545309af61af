// The one name of the speech engine built into this computer's Nolt (PocketSphinx), which
// serves both stored system speech choices: the provider's shown name, and what every view,
// summary and benchmark calls it. A constant; any thread.
#pragma once

#include <string_view>

namespace nolt {

inline constexpr std::string_view builtInSpeechEngineName = "On-device (PocketSphinx)";

}  // namespace nolt

// The Recording tab's rules over the settings draft: the transcription engines offered (the
// draft's own first when it is not one of them), each engine's option text, the model text an
// engine gets when chosen, the caption under the engine, the system audio choices with their
// captions, and the fixed captions of echo reduction and the personal vocabulary, all in the
// words of this system (PocketSphinx is the built-in recognizer, whisper.cpp runs the neural
// models, the sound server records). Pure; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/AppSettings.h"
#include "core/model/AIProvider.h"

namespace nolt::RecordingSettings {

// The engines the picker offers for a draft whose engine is `current`.
std::vector<AIProvider> engines(AIProvider current);
// "PocketSphinx (on this computer, built in)", "whisper.cpp (on this computer, one-time download)", …
std::string engineTitle(AIProvider provider);
// Sets the draft's engine and the model text that engine starts with.
void chooseEngine(AppSettings& draft, AIProvider provider);
// What the engine does with the recording, shown under it.
std::string engineCaption(AIProvider provider);
// Whether the engine is priced per audio minute (the API services).
bool pricedPerMinute(AIProvider provider);

// The whisper.cpp model picker: the model text and its option text.
struct WhisperModel {
    std::string_view value;
    std::string_view title;
};
inline constexpr std::array<WhisperModel, 2> whisperModels{{
    {"v3", "Multilingual, most accurate (v3)"},
    {"v2", "English only (v2)"},
}};

// The system audio choices in the picker's order, with their option texts.
inline constexpr std::array<SystemAudioEngine, 3> systemAudioEngines{
    SystemAudioEngine::automatic, SystemAudioEngine::applicationAudio, SystemAudioEngine::outputMonitor};
std::string_view systemAudioTitle(SystemAudioEngine engine);
std::string_view systemAudioCaption(SystemAudioEngine engine);

inline constexpr std::string_view echoCaption =
    "When you use speakers instead of headphones, the other side of the call reaches your microphone and would be "
    "transcribed twice. This loads the sound server's echo cancellation for your microphone while Nolt records; "
    "with headphones, leave it off.";
inline constexpr std::string_view vocabularyCaption =
    "Add names, acronyms, or product terms, one per line (up to 100). whisper.cpp uses them through its spelling "
    "helper (see Transcription engine); PocketSphinx and API transcription do not use them. Term notes made during "
    "a meeting are added for that meeting.";

}  // namespace nolt::RecordingSettings

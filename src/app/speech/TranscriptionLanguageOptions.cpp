#include "app/speech/TranscriptionLanguageOptions.h"

#include <cctype>

namespace nolt {

namespace {

bool isWhisperV2(const TranscriptionLanguageOptions& options) {
    if (options.provider != AIProvider::whisper) return false;
    std::string model = options.model;
    for (char& c : model) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return model == "v2";
}

}  // namespace

bool TranscriptionLanguageOptions::usesSystemSpeech() const {
    return provider == AIProvider::systemSpeechAnalyzer || provider == AIProvider::onDevice;
}

std::string TranscriptionLanguageOptions::autoLabel() const {
    if (usesSystemSpeech()) return "Auto (your computer's language)";
    if (isWhisperV2(*this)) return "Auto (English)";
    return "Auto (all 25 languages)";
}

std::string TranscriptionLanguageOptions::help() const {
    // The system recognizer here installs no languages on demand, so no language is ever marked
    // as not downloaded, and the help says only what Auto does.
    if (usesSystemSpeech()) return "Auto uses your computer's language.";
    if (isWhisperV2(*this)) return "whisper.cpp v2 understands English only. Choose v3 for other languages.";
    return "Auto works for all 25 languages; choosing one helps when the meeting is in a language that shares letters "
           "with another.";
}

}  // namespace nolt

/*
 * Holds the Recording tab's choices as functions of the provider or audio engine, with no state of
 * its own. The picker gets its list from engines() and its wording from the title and caption
 * functions; chooseEngine() is the one function here that changes the draft. Two provider values
 * count as the same built-in recognizer throughout.
 */
#include "app/settings/RecordingSettings.h"

#include <algorithm>

#include "app/ai/APIKeyProviderInfo.h"
#include "app/speech/TranscriptionDefaults.h"
#include "app/writers/OllamaClient.h"

namespace nolt::RecordingSettings {

namespace {

// Titles, captions, model choice and pricing all test this before treating a provider as anything
// else. A built-in value it missed would be priced per minute and given an API model.
bool systemSpeech(AIProvider provider) {
    return provider == AIProvider::onDevice || provider == AIProvider::systemSpeechAnalyzer;
}

}  // namespace

std::vector<AIProvider> engines(AIProvider current) {
    // Both system recognizers are PocketSphinx here: the one the draft holds is the one offered.
    std::vector<AIProvider> offered =
        TranscriptionDefaults::transcriptionProviders(current == AIProvider::systemSpeechAnalyzer);
    // The picker must be able to show the draft's engine even when the defaults do not offer it.
    // It goes in front, and one already in the list keeps its place without a duplicate.
    if (std::ranges::find(offered, current) == offered.end()) offered.insert(offered.begin(), current);
    return offered;
}

std::string engineTitle(AIProvider provider) {
    if (systemSpeech(provider)) return "PocketSphinx (on this computer, built in)";
    if (provider == AIProvider::whisper) return "whisper.cpp (on this computer, one-time download)";
    return std::string(provider.displayName());
}

void chooseEngine(AppSettings& draft, AIProvider provider) {
    ModelChoice& choice = draft.device.transcription;
    // Provider and model text change together, since a model name left from the previous engine
    // may mean nothing to the new one.
    choice.setProvider(provider);
    if (systemSpeech(provider)) {
        // Both system engines take the language from the model text: automatic.
        choice.model = TranscriptionDefaults::builtIn().model;
    } else if (provider == AIProvider::whisper) {
        choice.model = TranscriptionDefaults::whisper().model;
    } else if (provider == AIProvider::ollama) {
        choice.model = std::string(OllamaClient::kRecommendedTag);
    } else {
        // A provider without a transcription model of its own starts from OpenAI's.
        std::optional<APIKeyProviderInfo> info = APIKeyProviderInfo::info(provider);
        // Covers both a provider with no entry and an entry that names no transcription model.
        // Only the model text is borrowed; the provider set above stays.
        if (!info || !info->transcriptionModel) info = APIKeyProviderInfo::info(AIProvider::openAI);
        choice.model = std::string(info->transcriptionModel.value_or(""));
    }
}

std::string engineCaption(AIProvider provider) {
    if (systemSpeech(provider)) {
        return "Built into Nolt: no download and audio stays on this computer. It understands English only and is "
               "less accurate on real meetings; whisper.cpp is recommended.";
    }
    // The built-in recognizers have returned already. Providers not named here get an empty
    // caption.
    switch (provider.value()) {
        case AIProvider::whisper:
            return "Recommended for real conversations. Nolt downloads the model into your user data folder on first "
                   "use; no administrator access or transcription API key is needed. Audio stays on this computer. "
                   "The first run may take several minutes.";
        case AIProvider::ollama:
            // The block length is read from the client's constant, so the sentence follows a
            // change to it.
            return "Experimental local audio transcription. Install a compatible model in Local AI setup and run the "
                   "sample diagnostic first. Passage times are approximate " +
                   std::to_string(OllamaClient::kPieceSeconds) + "-second blocks.";
        default: return "";
    }
}

bool pricedPerMinute(AIProvider provider) {
    // Decided by exclusion: a newly added provider counts as priced until it is named here, so a
    // new local engine has to be added.
    return !systemSpeech(provider) && provider != AIProvider::whisper && provider != AIProvider::ollama;
}

std::string_view systemAudioTitle(SystemAudioEngine engine) {
    switch (engine) {
        case SystemAudioEngine::automatic: return "Automatic (currently Standard)";
        case SystemAudioEngine::applicationAudio: return "Other apps only (beta)";
        case SystemAudioEngine::outputMonitor: return "Standard (everything the speakers play)";
    }
    // Reached only by a value outside the enumerators. With no default in the switch, compilers
    // can warn when a new enumerator lacks a title.
    return "";
}

std::string_view systemAudioCaption(SystemAudioEngine engine) {
    // The automatic and output monitor choices share the caption below, in line with the title
    // that calls automatic "currently Standard". If automatic comes to mean another engine, both
    // texts need changing.
    if (engine == SystemAudioEngine::applicationAudio) {
        return "Records what other apps play, one stream each, without Nolt's own sounds. Beta: if it can't start, "
               "Nolt records everything the speakers play instead, or your microphone only, and tells you why. Run "
               "the audio check after switching.";
    }
    return "Records other apps' sound on the output device through the sound server. No permission is asked; Nolt "
           "never records the screen.";
}

}  // namespace nolt::RecordingSettings

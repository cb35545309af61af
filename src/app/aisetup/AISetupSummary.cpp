/*
 * Turns the transcription and writing choices into display names, two flags for what leaves the
 * computer, and the sentences and lists built from them. The constructor does all the deciding:
 * names and flags are set first, then the boundary sentence is chosen from the flags and the
 * receivers' names. `inside`, `outside` and `accessibleLabel` only arrange those stored fields, so
 * they agree with each other as long as the public fields are not changed separately.
 */
#include "app/aisetup/AISetupSummary.h"

#include "app/speech/WhisperModelName.h"
#include "core/model/BuiltInSpeechEngine.h"

namespace nolt {

namespace {

// A company's API and its subscription give the same name on purpose: the constructor compares
// these strings to tell whether audio and text go to one place.
std::string receiver(const ModelChoice& choice) {
    switch (choice.provider().value()) {
        case AIProvider::openAI:
        case AIProvider::codexSubscription: return "OpenAI";
        case AIProvider::anthropic:
        case AIProvider::claudeSubscription: return "Anthropic";
        case AIProvider::gemini: return "Google";
        case AIProvider::groq: return "Groq";
        default: return std::string(choice.providerName());
    }
}

}  // namespace

std::string AISetupSummary::transcriptionName(const ModelChoice& choice) {
    // A newer version's provider: this version reads it as its own default engine.
    if (choice.unknownProvider()) return *choice.unknownProvider();
    const std::string& model = choice.model;
    switch (choice.provider().value()) {
        // Both stored system speech choices run PocketSphinx here, named as Settings names it.
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer: return std::string(builtInSpeechEngineName);
        case AIProvider::whisper: return WhisperModelName::of(model) + " on this computer";
        case AIProvider::ollama: return "Ollama " + model + " on this computer";
        case AIProvider::openAI: return "OpenAI (" + model + ")";
        case AIProvider::groq: return "Groq (" + model + ")";
        default: return std::string(choice.providerName());
    }
}

// `builtInName` may be an empty function; the raw model id is then shown instead, as calling an
// empty std::function would throw. It is used for the embedded writer alone.
std::string AISetupSummary::writingName(const ModelChoice& choice, const BuiltInName& builtInName) {
    const std::string& model = choice.model;
    switch (choice.provider().value()) {
        case AIProvider::ollama: return model + " on this computer";
        case AIProvider::embeddedLlama: return (builtInName ? builtInName(model) : model) + " on this computer";
        case AIProvider::systemLanguageModel: return "The platform's built-in model on this computer";
        case AIProvider::openAI:
        case AIProvider::anthropic:
        case AIProvider::gemini:
        case AIProvider::groq: return std::string(choice.provider().id()) + " API (" + model + ")";
        case AIProvider::claudeSubscription: return "Claude subscription";
        case AIProvider::codexSubscription: return "ChatGPT subscription (Codex)";
        default: return std::string(choice.providerName());
    }
}

AISetupSummary::AISetupSummary(const ModelChoice& transcriptionChoice, const ModelChoice& writingChoice,
                               const BuiltInName& builtInName)
    : transcription(transcriptionName(transcriptionChoice)), notes(writingName(writingChoice, builtInName)),
      audioLeaves(transcriptionChoice.provider().sendsDataOffDevice()),
      textLeaves(writingChoice.provider().sendsDataOffDevice()) {
    // Both receivers are worked out even when a side stays local; the branches below name a
    // receiver only for a side that leaves.
    const std::string audioTo = receiver(transcriptionChoice);
    const std::string textTo = receiver(writingChoice);
    everythingLocal = !audioLeaves && !textLeaves;
    if (everythingLocal) {
        boundary = "Nothing leaves this computer";
    } else if (!audioLeaves) {
        boundary = "Audio never leaves this computer; note text goes to " + textTo;
    } else if (!textLeaves) {
        boundary = "Audio is uploaded to " + audioTo + "; notes are written on this computer";
    } else if (audioTo == textTo) {
        // Compared by receiver, not by provider: transcription with openAI and writing with
        // codexSubscription both give "OpenAI", so the sentence reads "Audio and note text go to
        // OpenAI" and names it once.
        boundary = "Audio and note text go to " + audioTo;
    } else {
        boundary = "Audio is uploaded to " + audioTo + "; note text goes to " + textTo;
    }
}

// Never empty, since the recordings or audio line and the library are added in every case.
// Uploaded audio still has a line here because the recording itself is saved on this computer;
// notes are listed only when they are written here.
std::vector<std::string> AISetupSummary::inside() const {
    std::vector<std::string> items;
    items.push_back(audioLeaves ? "Your recordings (saved here)" : "Audio → " + transcription);
    if (!textLeaves) items.push_back("Notes → " + notes);
    items.push_back("Meeting library");
    return items;
}

// The counterpart of `inside`: the same two flags decide, so notes appear in exactly one of the
// lists. Empty when `everythingLocal` was set by the constructor.
std::vector<std::string> AISetupSummary::outside() const {
    std::vector<std::string> items;
    if (audioLeaves) items.push_back("Audio → " + transcription);
    if (textLeaves) items.push_back("Note text → " + notes);
    return items;
}

std::string AISetupSummary::accessibleLabel() const {
    return "Transcription: " + transcription + " · Notes: " + notes + " · " + boundary;
}

}  // namespace nolt

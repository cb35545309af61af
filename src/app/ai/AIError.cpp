#include "app/ai/AIError.h"

#include <utility>

#include "app/ai/TranscriptionUpload.h"
#include "core/text/ByteCountText.h"

namespace nolt {

AIError AIError::missingKey(AIProvider provider) {
    AIError error = of(Kind::missingKey);
    error.aiProvider = provider;
    error.place = AppPlace::aiSettings;
    return error;
}

AIError AIError::unsupportedTranscription(AIProvider provider) {
    AIError error = of(Kind::unsupportedTranscription);
    error.aiProvider = provider;
    return error;
}

AIError AIError::providerMessage(std::string message, std::optional<AppPlace> place) {
    AIError error = of(Kind::provider);
    error.text = std::move(message);
    error.place = place;
    return error;
}

AIError AIError::notSetUp(AIProvider provider) {
    return providerMessage(
        std::string(provider.id()) + " isn't set up on this computer. Choose another provider in Settings.",
        AppPlace::aiSettings);
}

AIError AIError::of(Kind kind) {
    AIError error;
    error.kind = kind;
    return error;
}

AIError AIError::transport(HTTPError cause) {
    AIError error = of(Kind::transport);
    error.transportError = std::move(cause);
    return error;
}

AIError AIError::subscription(BridgeError cause) {
    AIError error = of(Kind::subscription);
    if (cause.kind == BridgeError::Kind::missingCLI) error.place = AppPlace::aiSettings;
    error.subscriptionError = std::move(cause);
    return error;
}

AIError AIError::budgetPaused(BudgetPausedError cause) {
    AIError error = of(Kind::budgetPaused);
    error.place = AppPlace::aiSettings;
    error.budgetPause = std::move(cause);
    return error;
}

AIError AIError::keyring(KeyStoreError cause) {
    AIError error = of(Kind::keyring);
    error.keyringError = std::move(cause);
    return error;
}

AIError AIError::file(FileError cause) {
    AIError error = of(Kind::file);
    error.fileError = std::move(cause);
    return error;
}

std::string AIError::message() const {
    switch (kind) {
        // The article stays "a" for every provider, "OpenAI" included.
        case Kind::missingKey: return "Add a " + std::string(aiProvider.id()) + " API key in Settings.";
        case Kind::unsupportedTranscription:
            return std::string(aiProvider.id()) + " is not configured for transcription.";
        case Kind::provider: return text;
        case Kind::invalidResponse: return "The AI provider returned a response this app could not read.";
        case Kind::audioTooLarge:
            return "This audio file exceeds the provider's " +
                   ByteCountText::file(static_cast<std::int64_t>(TranscriptionUpload::kRefusedBytes)) +
                   " upload limit. Split or import a shorter file.";
        case Kind::noSpeech: return "No speech was found in this recording. Play the saved audio to check it.";
        case Kind::transport: return transportError ? transportError->message() : HTTPError{}.message();
        case Kind::keyring: return keyringError ? keyringError->message() : KeyStoreError{}.message();
        case Kind::file: return fileError ? fileError->message() : FileError{}.message();
        case Kind::subscription: return subscriptionError ? subscriptionError->message() : BridgeError{}.message();
        case Kind::budgetPaused: return budgetPause ? budgetPause->message() : BudgetPausedError{}.message();
    }
    return text;
}

std::string_view storedText(AIError::Kind kind) {
    using Kind = AIError::Kind;
    switch (kind) {
        case Kind::missingKey: return "missingKey";
        case Kind::unsupportedTranscription: return "unsupportedTranscription";
        case Kind::provider: return "provider";
        case Kind::invalidResponse: return "invalidResponse";
        case Kind::audioTooLarge: return "audioTooLarge";
        case Kind::noSpeech: return "noSpeech";
        case Kind::transport: return "transport";
        case Kind::keyring: return "keyring";
        case Kind::file: return "file";
        case Kind::subscription: return "subscription";
        case Kind::budgetPaused: return "budgetPaused";
    }
    return "provider";
}

bool AIError::isCancelled() const {
    return kind == Kind::transport && transportError && transportError->kind == HTTPError::Kind::cancelled;
}

}  // namespace nolt

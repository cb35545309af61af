// The error of all AI work: one sentence for the person per case (message()), shown unchanged
// by every screen. Besides the provider's own cases it carries the failures that come from
// below the client: the HTTP transport's (no connection, a time-out, a stop), the keyring's
// (locked or missing: never reported as a missing key), the file layer's (an audio file that
// cannot be read), a subscription tool's (BridgeError), and the app's refusal of a paid call
// at the monthly budget (BudgetPausedError). None of them ever holds a key: a provider's own message is
// scrubbed of the key before it gets here (ProviderReply).
//
// A plain value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/base/AppPlace.h"
#include "app/ai/BridgeError.h"
#include "app/ai/BudgetPausedError.h"
#include "core/files/FileError.h"
#include "core/model/AIProvider.h"
#include "platform/http/HTTPError.h"
#include "platform/keychain/KeyStoreError.h"

namespace nolt {

struct AIError {
    enum class Kind {
        missingKey,                // no key stored for `provider`, or only white space
        unsupportedTranscription,  // `provider` does not transcribe
        provider,                  // `text` is the whole sentence
        invalidResponse,           // the reply lacks what the request needs
        audioTooLarge,             // over the cloud providers' upload limit
        noSpeech,
        transport,     // see `transportError`
        keyring,       // see `keyringError`
        file,          // see `fileError`
        subscription,  // a subscription tool's failure: see `subscriptionError`
        budgetPaused,  // see `budgetPause`
    };

    Kind kind = Kind::invalidResponse;
    AIProvider aiProvider = AIProvider::openAI;
    std::string text;
    std::optional<HTTPError> transportError;
    std::optional<KeyStoreError> keyringError;
    std::optional<FileError> fileError;
    std::optional<BridgeError> subscriptionError;
    std::optional<BudgetPausedError> budgetPause;
    // A provider sentence of the built-in writer whose helper program is missing.
    bool missingHelper = false;
    // Where the sentence sends the person, when it names a place in the app.
    std::optional<AppPlace> place;

    static AIError missingKey(AIProvider provider);
    static AIError unsupportedTranscription(AIProvider provider);
    static AIError providerMessage(std::string message, std::optional<AppPlace> place = std::nullopt);
    // The provider's engine is not set up on this computer: a provider sentence saying so.
    static AIError notSetUp(AIProvider provider);
    static AIError of(Kind kind);
    static AIError transport(HTTPError error);
    static AIError keyring(KeyStoreError error);
    static AIError file(FileError error);
    static AIError subscription(BridgeError error);
    static AIError budgetPaused(BudgetPausedError error);

    std::string message() const;
    // Whether the work was stopped (the transport's cancel), not failed.
    bool isCancelled() const;

    bool operator==(const AIError&) const = default;
};

// The case name, for diagnostic events (DiagnosticValue::name).
std::string_view storedText(AIError::Kind kind);

}  // namespace nolt

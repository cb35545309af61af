// The cloud providers' API keys in the desktop's keyring: one item per provider, under the
// service "app.nolt.Nolt.ai" and the provider's stored text as the account ("OpenAI",
// "Anthropic", "Gemini", "Groq"), holding the key's UTF-8 bytes exactly as given. Nothing
// else keeps a key: no settings file, no library file, no log, and no plain-file stand-in
// when the keyring is missing.
//
// Reading tells "no key saved" (empty text) apart from a keyring that is locked or not there
// (its KeyStoreError), so the person is asked to unlock or start the keyring rather than to
// add a key they already added. Saving empty text removes the item; removing one that is not
// there succeeds. Neither operation trims or checks the key: callers trim.
//
// Any loop may await its operations; the KeyStore must outlive the store and its tasks.
#pragma once

#include <expected>
#include <string>

#include "core/async/Task.h"
#include "core/model/AIProvider.h"
#include "platform/keychain/KeyStore.h"

namespace nolt {

class ProviderKeyStore {
public:
    // Why a key could not be saved: the keyring's error, with one sentence for the person.
    struct SaveError {
        KeyStoreError cause;
        std::string message() const;
        bool operator==(const SaveError&) const = default;
    };

    explicit ProviderKeyStore(KeyStore& keys) : keys_(keys) {}

    static std::string service();

    // The stored key; empty text when none is saved or its bytes are not UTF-8.
    Task<std::expected<std::string, KeyStoreError>> get(AIProvider provider);
    Task<std::expected<void, SaveError>> set(std::string key, AIProvider provider);

private:
    KeyStore& keys_;
};

}  // namespace nolt

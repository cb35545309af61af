/*
 * Moves pair keys between fixed-size byte arrays and the key store's string secrets. All three
 * operations address an item by service() and the pair id's text, so a key saved for a pair is
 * found again by read and remove. Length is checked on the way in and on the way out, and store
 * errors become handoff errors.
 */
#include "handoff/RecorderPairKeys.h"

#include "core/base/BundleIdentifier.h"

#include <algorithm>

namespace nolt::RecorderPairKeys {

namespace {

// Every refusal gives the person the same keyring sentence; the code stays for diagnostics.
std::unexpected<HandoffError> keychainFailure(const KeyStoreError& error) {
    return handoffFailure(LocalHandoffError::keychain(error.code));
}

}  // namespace

std::string service() { return BundleIdentifier::followedBy(".handoff"); }

Task<std::expected<std::optional<Key>, HandoffError>> read(KeyStore& store, UUID pairID) {
    std::expected<std::string, KeyStoreError> stored = co_await store.read(service(), pairID.text());
    if (!stored) {
        // A missing item is an answer, not a failure: the caller gets a successful result holding
        // no key and can tell an unpaired recorder from a keyring that refused.
        if (stored.error().kind == KeyStoreError::Kind::notFound) co_return std::optional<Key>();
        co_return keychainFailure(stored.error());
    }
    Key key{};
    // The length must match before the copy below, which would run past the end of the array if
    // the secret were longer.
    if (stored->size() != key.size()) co_return handoffFailure(LocalHandoffError::keychain(0));
    std::copy(stored->begin(), stored->end(), key.begin());
    co_return std::optional<Key>(key);
}

Task<std::expected<void, HandoffError>> save(KeyStore& store, std::vector<std::uint8_t> key, UUID pairID) {
    // Key().size() is 32, so a vector of 31 or 33 bytes is refused before the store is awaited.
    if (key.size() != Key().size()) co_return handoffFailure(LocalHandoffError::invalidMessage);
    std::string secret(key.begin(), key.end());
    std::expected<void, KeyStoreError> saved = co_await store.write(service(), pairID.text(), std::move(secret));
    if (!saved) co_return keychainFailure(saved.error());
    co_return std::expected<void, HandoffError>();
}

Task<std::expected<void, HandoffError>> remove(KeyStore& store, UUID pairID) {
    std::expected<void, KeyStoreError> removed = co_await store.remove(service(), pairID.text());
    if (!removed) co_return keychainFailure(removed.error());
    co_return std::expected<void, HandoffError>();
}

}  // namespace nolt::RecorderPairKeys

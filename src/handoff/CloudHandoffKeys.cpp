/*
 * Turns the items of one key store service into a sorted list of handoff keys, and adds a first
 * key when that list is empty. The account of an item gives the key's id and its secret gives the
 * key itself. enable goes through readAll before and after its write, so what it returns is what
 * the store holds, not what it has just generated.
 */
#include "handoff/CloudHandoffKeys.h"

#include "core/base/BundleIdentifier.h"

#include <algorithm>

namespace nolt::CloudHandoffKeys {

namespace {

std::unexpected<HandoffError> failure(const KeyStoreError& error) {
    if (error.kind == KeyStoreError::Kind::unavailable) return handoffFailure(CloudHandoffError::unavailable);
    return handoffFailure(LocalHandoffError::keychain(error.code));
}

}  // namespace

std::string service() { return BundleIdentifier::followedBy(".cloud-handoff.v1"); }

Task<std::expected<std::vector<CloudHandoffKey>, HandoffError>> readAll(KeyStore& store) {
    std::expected<std::vector<std::string>, KeyStoreError> accounts = co_await store.list(service());
    if (!accounts) co_return failure(accounts.error());
    std::vector<CloudHandoffKey> keys;
    for (const std::string& account : *accounts) {
        const std::optional<UUID> id = UUID::parse(account);
        if (!id) co_return handoffFailure(CloudHandoffError::keyMissing);
        std::expected<std::string, KeyStoreError> secret = co_await store.read(service(), account);
        if (!secret) {
            // Gone between the listing and the read.
            if (secret.error().kind == KeyStoreError::Kind::notFound) continue;
            co_return failure(secret.error());
        }
        auto key =
            HandoffKey::fromBytes(std::span(reinterpret_cast<const std::uint8_t*>(secret->data()), secret->size()));
        if (!key) co_return std::unexpected(key.error());
        keys.push_back(CloudHandoffKey{*id, *key});
    }
    // Accounts that differ only in letter case can parse to the same id; the stable sort keeps
    // such items in the store's listing order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CloudHandoffKey& a, const CloudHandoffKey& b) { return a.id.text() < b.id.text(); });
    co_return keys;
}

Task<std::expected<std::vector<CloudHandoffKey>, HandoffError>> enable(KeyStore& store) {
    std::expected<std::vector<CloudHandoffKey>, HandoffError> keys = co_await readAll(store);
    // A failed read returns here as well: only a successful, empty list leads to a new key, so a
    // locked keyring or a damaged item never causes a second one to be added.
    if (!keys || !keys->empty()) co_return keys;
    const HandoffKey key = HandoffKey::generate();
    std::string secret(key.data.begin(), key.data.end());
    std::expected<void, KeyStoreError> written =
        co_await store.write(service(), UUID::random().text(), std::move(secret));
    if (!written) co_return failure(written.error());
    co_return co_await readAll(store);
}

}  // namespace nolt::CloudHandoffKeys

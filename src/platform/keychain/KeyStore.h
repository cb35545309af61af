// Where Nolt keeps secrets (AI provider keys, calendar tokens, pairing keys): one item per
// service and account in the desktop's keyring, nowhere else. Services are named after the
// bundle identifier and a role (BundleIdentifier::followedBy(".ai")); the account names the
// provider or the account within it. A secret is bytes, stored and returned exactly as given.
//
// Each operation may wait for the person (unlocking a keyring prompts) or for a slow keyring
// daemon, so implementations run them off the caller's loop; the task resumes on its loop.
// The store must outlive the tasks that use it.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "platform/keychain/KeyStoreError.h"

namespace nolt {

class KeyStore {
public:
    virtual ~KeyStore() = default;

    // The secret, or notFound when no item exists for the pair.
    virtual Task<std::expected<std::string, KeyStoreError>> read(std::string service, std::string account) = 0;
    // Creates the item, or replaces the secret of the one that exists: never two items. `label`
    // is what the person sees for the item in the keyring's own window; empty: the store's own.
    virtual Task<std::expected<void, KeyStoreError>> write(std::string service, std::string account, std::string secret,
                                                           std::string label) = 0;
    Task<std::expected<void, KeyStoreError>> write(std::string service, std::string account, std::string secret) {
        return write(std::move(service), std::move(account), std::move(secret), std::string());
    }
    // The accounts that have an item under the service, in no particular order.
    virtual Task<std::expected<std::vector<std::string>, KeyStoreError>> list(std::string service) = 0;
    // Removes the item; removing one that does not exist succeeds.
    virtual Task<std::expected<void, KeyStoreError>> remove(std::string service, std::string account) = 0;
};

}  // namespace nolt

// Keys in memory; `failure` makes every operation fail as a locked or missing keyring does, and
// `failingServices` only those on one service.
// One thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/keychain/KeyStore.h"

namespace nolt::test {

// Serves reads, writes, listings and removals as coroutines from one sorted map keyed by service
// and account. Each operation checks the general error first, then the one set for its service,
// and touches the map only when neither applies, so a write or removal that fails leaves the
// stored keys as they were. Errors are copied out, not used up: they repeat until the test clears
// them.
class MemoryKeyStore final : public KeyStore {
public:
    Task<std::expected<std::string, KeyStoreError>> read(std::string service, std::string account) override {
        if (failure) co_return std::unexpected(*failure);
        if (const auto failing = failingServices.find(service); failing != failingServices.end()) {
            co_return std::unexpected(failing->second);
        }
        const auto found = items.find({service, account});
        if (found == items.end()) co_return std::unexpected(KeyStoreError::of(KeyStoreError::Kind::notFound));
        co_return found->second;
    }
    using KeyStore::write;
    Task<std::expected<void, KeyStoreError>> write(std::string service, std::string account, std::string secret,
                                                   std::string /*label*/) override {
        if (failure) co_return std::unexpected(*failure);
        if (const auto failing = failingServices.find(service); failing != failingServices.end()) {
            co_return std::unexpected(failing->second);
        }
        items[{service, account}] = std::move(secret);
        co_return std::expected<void, KeyStoreError>{};
    }
    Task<std::expected<std::vector<std::string>, KeyStoreError>> list(std::string service) override {
        if (failure) co_return std::unexpected(*failure);
        if (const auto failing = failingServices.find(service); failing != failingServices.end()) {
            co_return std::unexpected(failing->second);
        }
        // A service without keys gives an empty list, not notFound. The map sorts by service, then
        // account, so the accounts come out in ascending order whatever order they were written
        // in.
        std::vector<std::string> accounts;
        for (const auto& [key, secret] : items) {
            if (key.first == service) accounts.push_back(key.second);
        }
        co_return accounts;
    }
    Task<std::expected<void, KeyStoreError>> remove(std::string service, std::string account) override {
        if (failure) co_return std::unexpected(*failure);
        if (const auto failing = failingServices.find(service); failing != failingServices.end()) {
            co_return std::unexpected(failing->second);
        }
        // Erasing a key that was never stored does nothing, so removing it succeeds, whereas
        // reading it fails with notFound.
        items.erase({service, account});
        co_return std::expected<void, KeyStoreError>{};
    }

    std::map<std::pair<std::string, std::string>, std::string> items;
    std::optional<KeyStoreError> failure;
    std::map<std::string, KeyStoreError> failingServices;
};

}  // namespace nolt::test

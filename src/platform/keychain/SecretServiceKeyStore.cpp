/*
 * Implements each key store operation as a coroutine that packs its arguments into a lambda,
 * awaits it on the store's queue through runOn() and returns the result of the SecretServiceCalls
 * function unchanged, errors included.
 */
#include "platform/keychain/SecretServiceKeyStore.h"

#include <utility>

#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"
#include "platform/keychain/SecretServiceCalls.h"

namespace nolt {

// Each call is bound to a variable before it is awaited: g++ 12 moves a lambda with init
// captures bitwise when it is written inside the co_await expression itself.

SecretServiceKeyStore::SecretServiceKeyStore() : queue_(BundleIdentifier::followedBy(".keychain")) {}

// Arguments are taken by value and moved into the lambda, so the references lookup() receives
// point at strings the lambda owns, not at the caller's.
Task<std::expected<std::string, KeyStoreError>> SecretServiceKeyStore::read(std::string service, std::string account) {
    auto call = [service = std::move(service), account = std::move(account)] {
        return SecretServiceCalls::lookup(service, account);
    };
    auto result = co_await runOn(queue_, std::move(call));
    co_return result;
}

Task<std::expected<std::vector<std::string>, KeyStoreError>> SecretServiceKeyStore::list(std::string service) {
    auto call = [service = std::move(service)] { return SecretServiceCalls::accounts(service); };
    auto result = co_await runOn(queue_, std::move(call));
    co_return result;
}

// The three-argument write() of KeyStore ends up here with an empty label, for which store()
// builds one from account and service.
Task<std::expected<void, KeyStoreError>> SecretServiceKeyStore::write(std::string service, std::string account,
                                                                      std::string secret, std::string label) {
    auto call = [service = std::move(service), account = std::move(account), secret = std::move(secret),
                 label = std::move(label)] { return SecretServiceCalls::store(service, account, secret, label); };
    auto result = co_await runOn(queue_, std::move(call));
    co_return result;
}

// Removing a missing item succeeds because clear() then finds nothing to delete; a locked item is
// reported as locked.
Task<std::expected<void, KeyStoreError>> SecretServiceKeyStore::remove(std::string service, std::string account) {
    auto call = [service = std::move(service), account = std::move(account)] {
        return SecretServiceCalls::clear(service, account);
    };
    auto result = co_await runOn(queue_, std::move(call));
    co_return result;
}

}  // namespace nolt

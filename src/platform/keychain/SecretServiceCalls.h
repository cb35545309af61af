// The synchronous libsecret calls behind SecretServiceKeyStore: one item per (service, account)
// under Nolt's own schema, with the secret stored as bytes. Each call blocks until the Secret
// Service answers, and a locked keyring may prompt the person first: call them only from the
// key store's own queue. Safe from any one thread at a time per call (libsecret's shared
// service object does its own locking).
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "platform/keychain/KeyStoreError.h"

namespace nolt::SecretServiceCalls {

// The libsecret schema name: the bundle identifier.
std::string schemaName();

[[nodiscard]] std::expected<std::string, KeyStoreError> lookup(const std::string& service, const std::string& account);
// `label` empty: "Nolt: <account> (<service>)".
[[nodiscard]] std::expected<void, KeyStoreError> store(const std::string& service, const std::string& account,
                                                       const std::string& secret, const std::string& label);
// The account attribute of every item under the service, locked ones included.
[[nodiscard]] std::expected<std::vector<std::string>, KeyStoreError> accounts(const std::string& service);
[[nodiscard]] std::expected<void, KeyStoreError> clear(const std::string& service, const std::string& account);

}  // namespace nolt::SecretServiceCalls

// The pair keys of paired recorders in the person's keyring, one item each: service
// "app.nolt.Nolt.handoff", account the pair id's upper-case text, value the key's 32 raw bytes.
// There is no other place: without a Secret Service every operation fails with
// LocalHandoffError::keychain, never a file.
//
// The operations await the key store, which runs off the caller's loop (an unlock may prompt);
// the store must outlive them.
#pragma once

#include "core/async/Task.h"
#include "core/base/UUID.h"
#include "handoff/HandoffError.h"
#include "platform/keychain/KeyStore.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nolt::RecorderPairKeys {

using Key = std::array<std::uint8_t, 32>;

// The keyring service the keys are kept under.
std::string service();

// The key, or none when no item exists. A stored value that is not 32 bytes is keychain with
// status 0; any other refusal is keychain with the key store's code.
Task<std::expected<std::optional<Key>, HandoffError>> read(KeyStore& store, UUID pairID);
// Creates or replaces the one item. A key that is not 32 bytes is invalidMessage and the
// keyring is not touched.
Task<std::expected<void, HandoffError>> save(KeyStore& store, std::vector<std::uint8_t> key, UUID pairID);
// Removing a key that does not exist succeeds.
Task<std::expected<void, HandoffError>> remove(KeyStore& store, UUID pairID);

}  // namespace nolt::RecorderPairKeys

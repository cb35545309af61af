// The cloud keys in the person's keyring, one item each: service
// "app.nolt.Nolt.cloud-handoff.v1", account the key id's upper-case text, value the 32 raw key
// bytes. This computer makes the key; the recorder gets it over the paired local connection
// (the cloudKey message), never through the synced folder. Without a Secret Service every
// operation is CloudHandoffError::unavailable, never a file; a locked keyring or any other
// refusal is LocalHandoffError::keychain with the key store's code.
//
// The operations await the key store, which runs off the caller's loop; the store must
// outlive them. Two devices enabling at once may each add a key; both then stay side by side.
#pragma once

#include "core/async/Task.h"
#include "handoff/CloudHandoffReceipt.h"
#include "handoff/HandoffError.h"
#include "platform/keychain/KeyStore.h"

#include <expected>
#include <string>
#include <vector>

namespace nolt::CloudHandoffKeys {

std::string service();

// Every key, sorted by the id's upper-case text. An item whose account is no UUID is
// CloudHandoffError::keyMissing and one of another length HandoffEnvelopeError's
// invalidKeyLength: one damaged item hides every key, so no partial list is returned.
Task<std::expected<std::vector<CloudHandoffKey>, HandoffError>> readAll(KeyStore& store);

// readAll, after adding one new random key when there is none.
Task<std::expected<std::vector<CloudHandoffKey>, HandoffError>> enable(KeyStore& store);

}  // namespace nolt::CloudHandoffKeys

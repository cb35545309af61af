// The cloudKey message of the local handoff: this computer gives a paired recorder the cloud
// key over the authenticated local connection (never through the synced folder). Its `data`
// is the key id's 16 bytes followed by the key's 32. The sender sends it only after
// `authenticated` and while cloud handoff is on. Pure functions: any thread.
#pragma once

#include "handoff/CloudHandoffReceipt.h"
#include "handoff/LocalMessage.h"

#include <expected>

namespace nolt::CloudKeyMessage {

LocalMessage make(const CloudHandoffKey& key);

// The key of a cloudKey message; any other kind, or data that is not 48 bytes, is
// LocalHandoffError::invalidMessage.
std::expected<CloudHandoffKey, HandoffError> read(const LocalMessage& message);

}  // namespace nolt::CloudKeyMessage

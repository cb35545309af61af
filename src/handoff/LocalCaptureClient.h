// The recorder's side of the delivery protocol over an open channel: it answers the computer's
// challenge with a proof that it holds the pair key of its pair id, and is let in only when
// the computer says `authenticated`. Runs in the calling task; the channel must outlive it.
#pragma once

#include "core/async/Task.h"
#include "core/base/UUID.h"
#include "handoff/LocalChannel.h"

#include <cstdint>
#include <expected>
#include <vector>

namespace nolt::LocalCaptureClient {

// A first message that is not a 32-byte challenge is invalidMessage and nothing is sent; any
// answer but `authenticated` is notPaired (a peer's error message is its LocalRemoteError).
Task<std::expected<void, HandoffError>> authenticate(LocalChannel& channel, UUID pairID, std::vector<std::uint8_t> key);

}  // namespace nolt::LocalCaptureClient

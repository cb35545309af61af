// The recorder's first connection of a pairing: a channel keyed with the bootstrap key under
// the pairing's id, whose handshake succeeds only when both sides derived the key from the
// same code, and the computer's 32-byte challenge that opens every conversation.
//
// Routes are tried in order, one channel at a time: every route but the last with the short
// time-out, the last with the full one; a failing route's channel is closed before the next is
// tried. A code mismatch ends the attempt at once (another route would only count another
// failed attempt on the computer). Runs in the calling task; each channel on its own queue.
#pragma once

#include "core/async/Task.h"
#include "handoff/LocalChannel.h"

#include <expected>
#include <memory>
#include <span>
#include <vector>

namespace nolt {

namespace PairingBootstrap {

struct Opened {
    std::unique_ptr<LocalChannel> channel;  // its time-out is the full one
    std::vector<std::uint8_t> challenge;    // 32 bytes
};

// Opens the channel and reads the challenge: a refused handshake is codeMismatch; a first
// message that is not a challenge of 32 bytes is invalidMessage; other failures pass on.
Task<std::expected<std::vector<std::uint8_t>, HandoffError>> open(LocalChannel& channel);

// No routes: timeout. A key that is not 32 bytes: notPaired, no route tried. Every route
// failing otherwise: the last route's error.
Task<std::expected<Opened, HandoffError>> connect(std::vector<TLSConnection::Endpoint> routes, UUID pairID,
                                                  std::vector<std::uint8_t> key, double timeout,
                                                  double firstRouteTimeout);

}  // namespace PairingBootstrap

}  // namespace nolt

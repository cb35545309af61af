// The delivery protocol of the local handoff, both halves, over an open channel.
//
// Recorder: authenticate (answers the computer's challenge with a proof over its pair key),
// then send (offers a manifest, sends each file the computer still lacks, one at a time, and
// returns the computer's receipt once it names exactly that manifest). A new connection with
// the same manifest is asked only for what the computer has not stored.
//
// Computer: admit (challenge, then either a proven `authenticate` or a `pair` request handed
// back to the caller), serve (one delivery into a receiver), refuse (the failure's sentence in
// an `error` message, then close).
//
// Everything runs in the calling task, turn by turn on the channel, except that the recorder
// reads and checks its next file on the channel's queue while the computer stores the last
// (LocalChannel::exchange); the channel, the bundle's FileSystem and the receiver must outlive
// the call. A stop of the calling task closes the
// channel (LocalChannel), and serve then returns without a failure, keeping what it stored.
#pragma once

#include "core/async/Task.h"
#include "core/base/UUID.h"
#include "handoff/CaptureBundle.h"
#include "handoff/CloudHandoffReceipt.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/LocalCaptureReceiver.h"
#include "handoff/LocalChannel.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace nolt::LocalCaptureClient {

// A first message that is not a 32-byte challenge is invalidMessage and nothing is sent; any
// answer but `authenticated` is notPaired (a peer's error message is its LocalRemoteError).
Task<std::expected<void, HandoffError>> authenticate(LocalChannel& channel, UUID pairID, std::vector<std::uint8_t> key);

// Called after each `saved` with the files sent so far in this delivery and how many the
// computer asked for.
using Progress = std::function<void(std::size_t sent, std::size_t total)>;

// Called with each cloud key the computer gives right after `authenticated` (cloudKey
// messages, while its cloud handoff is on).
using KeepCloudKey = std::function<void(CloudHandoffKey)>;

// Delivers `bundle`, described by `manifest` (kept the same across attempts), on an
// authenticated channel; cloudKey messages ahead of the computer's first answer go to `keep`.
// A reply out of turn, a cloudKey that does not decode or a receipt for another manifest is
// invalidMessage; a local file that no longer matches its descriptor is segmentUnverified.
Task<std::expected<LocalCaptureReceipt, HandoffError>> send(CaptureBundle bundle, LocalCaptureManifest manifest,
                                                            LocalChannel& channel, Progress progress = {},
                                                            KeepCloudKey keep = {});

// The pair key of a pair id, or none when that id is not a paired recorder. Awaited, since
// the keyring answers asynchronously.
using KeyLookup = std::function<Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>>(UUID)>;

// What admit let in: a proven recorder, or a pairing request for the caller to continue.
struct Admission {
    enum class Kind { authenticated, pairing };
    Kind kind;
    // The proven pair id (authenticated).
    std::optional<UUID> pairID;
    // The `pair` message as received (pairing).
    std::optional<LocalMessage> request;
    // The challenge sent, which the pairing's proofs are taken over.
    std::vector<std::uint8_t> challenge;
};

// Sends a fresh 32-byte challenge and reads the answer. An `authenticate` must name
// `presentedIdentity` (the pair id whose key opened the TLS connection), have a key from
// `lookup`, and carry a proof that verifies; then `authenticated` is sent. A `pair` message
// is handed back untouched, but only on a connection that the open invitation's bootstrap key
// opened (`presentedIdentity` equal to `bootstrapIdentity`): a paired recorder's own key
// cannot start a pairing without the code, and the bootstrap key cannot authenticate.
// Anything else is notPaired; a failed lookup passes on (keychain).
Task<std::expected<Admission, HandoffError>> admit(LocalChannel& channel, std::optional<UUID> presentedIdentity,
                                                   std::optional<UUID> bootstrapIdentity, KeyLookup lookup);

// Sends `error` with the failure's sentence (a failed send is ignored), then closes.
Task<void> refuse(LocalChannel& channel, HandoffError failure);

// Runs after the `ack` went out, with the delivered capture's id, before serve returns.
using DidReceive = std::function<Task<void>(UUID)>;

// Receives one delivery on an authenticated channel into `receiver`: hello → missing,
// segment → saved (stored durably first), done → ack. A message out of turn is
// invalidMessage; the receiver's failures pass on (for refuse to send).
Task<std::expected<void, HandoffError>> serve(LocalChannel& channel, LocalCaptureReceiver& receiver,
                                              DidReceive didReceive = {});

}  // namespace nolt::LocalCaptureClient

// The recorder's side of a delivery over the local handoff, as the benchmarks of the delivery
// play it: a task run to its end on a loop of the calling thread (so that each device runs on
// its own thread, as the two devices would), and the recorder's steps on an outgoing channel
// (open it, authenticate with the pair key, send the capture, hold the receipt).
// Header-only; the calling thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "handoff/CaptureBundle.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/LocalChannel.h"
#include "support/AsyncTesting.h"

namespace nolt::bench {

// Runs `task` on a loop of the calling thread until it ends; none when it did not within
// `seconds`.
template <class T>
std::optional<T> runToEnd(Task<T> task, double seconds = 120.0) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<T> result;
    scope.spawn(test::storeResult(std::move(task), result));
    loop.runUntil([&] { return result.has_value(); }, seconds);
    return result;
}

// Opens `channel`, authenticates as the pair `pairID` and sends the bundle; the receipt.
inline Task<std::expected<LocalCaptureReceipt, HandoffError>> recorderSends(LocalChannel& channel, UUID pairID,
                                                                            std::vector<std::uint8_t> key,
                                                                            const CaptureBundle& bundle,
                                                                            const LocalCaptureManifest& manifest) {
    std::expected<void, HandoffError> opened = co_await channel.open();
    if (!opened) co_return std::unexpected(opened.error());
    std::expected<void, HandoffError> in = co_await LocalCaptureClient::authenticate(channel, pairID, key);
    if (!in) co_return std::unexpected(in.error());
    auto receipt = co_await LocalCaptureClient::send(bundle, manifest, channel);
    co_return receipt;
}

}  // namespace nolt::bench

// Both ends of a local channel over loopback, awaited from tasks on a manual loop: a listener
// holding one pair key, the recorder's outgoing channel to it, and the computer's channel for
// the connection it accepted. One test thread.
#pragma once

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "handoff/LocalChannel.h"
#include "handoff/LocalListener.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "support/AsyncTesting.h"

namespace nolt::test {

inline const UUID kLoopbackPair = *UUID::parse("0C0FFEE0-1234-4ABC-8DEF-0123456789AB");
inline const std::vector<std::uint8_t> kLoopbackKey = std::vector<std::uint8_t>(32, 0x21);

struct LoopbackConversation {
    ManualLoop loop;
    TaskScope scope{loop};
    std::shared_ptr<ListenerKeys> keys = std::make_shared<ListenerKeys>();
    std::unique_ptr<LocalListener> listener;
    std::unique_ptr<LocalChannel> recorder;
    std::unique_ptr<LocalChannel> computer;
    // The identity whose key opened the accepted connection.
    std::optional<UUID> presented;

    template <class T>
    T await(Task<T> task) {
        std::optional<T> result;
        scope.spawn(storeResult(std::move(task), result));
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }, 60.0));
        return std::move(*result);
    }

    std::expected<void, HandoffError> connect(const std::vector<std::uint8_t>& key = kLoopbackKey) {
        auto accepted = listen();
        recorder = LocalChannel::outgoing({"127.0.0.1", listener->port(), std::nullopt}, kLoopbackPair, key, 5).value();
        auto opened = await(recorder->open());
        adopt(accepted.get());
        return opened;
    }

    // The listener with the one pair key, waiting for the next connection on another thread;
    // adopt() makes the computer's channel of what it accepted.
    std::future<std::expected<std::unique_ptr<TLSConnection>, HandoffError>> listen() {
        EXPECT_TRUE(keys->replace({{kLoopbackPair, kLoopbackKey}}));
        listener = LocalListener::listen(TLSContext::server(keys), "127.0.0.1").value();
        return std::async(std::launch::async, [this] { return listener->next(5); });
    }

    void adopt(std::expected<std::unique_ptr<TLSConnection>, HandoffError> connection) {
        if (!connection) return;
        presented = (*connection)->presentedIdentity();
        computer = std::make_unique<LocalChannel>(std::move(*connection), 5);
    }

    // Sends raw JSON from the computer's side, as a peer of another build might.
    void sendRaw(const LocalMessage& message) { ASSERT_TRUE(await(computer->send(message))); }
};

}  // namespace nolt::test

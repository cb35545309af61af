// The computer's side of the handoff for the recorder peer's tests: a listener, admission,
// the pairing's computer half (the person accepting the words at once) and serve into a
// receiver, one conversation at a time on a thread of its own (or on the calling thread until
// the process is killed). Set it up (pairedWith, invite) before start().
#pragma once

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalListener.h"
#include "handoff/PairingLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

#include "support/AsyncTesting.h"

namespace nolt::test {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> labelled(std::vector<std::uint8_t> challenge, std::string_view label) {
    challenge.insert(challenge.end(), label.begin(), label.end());
    return challenge;
}

class Computer {
public:
    // Listens on `address`; every failed handshake is counted.
    explicit Computer(const fs::path& inbox, const std::string& address = "127.0.0.1") {
        receiver_ = LocalCaptureReceiver::make(files_, inbox, clock_).value();
        TLSContext context = TLSContext::server(keys_, [this](std::optional<UUID>) { ++failedHandshakes_; });
        listener_ = LocalListener::listen(std::move(context), address).value();
    }
    ~Computer() { stop(); }

    std::uint16_t port() const { return listener_->port(); }
    LocalCaptureReceiver& receiver() { return *receiver_; }

    void pairedWith(const UUID& id, const std::vector<std::uint8_t>& key) {
        pairKeys_[id] = key;
        ASSERT_TRUE(keys_->replace(pairKeys_));
    }
    // An invitation made `age` seconds ago: its bootstrap key joins the live keys; the link to
    // give the peer.
    std::string invite(double age = 0) {
        const Timestamp made(clock_.now().secondsSinceReferenceDate() - age);
        invitation_.emplace(UUID::random(), "Test computer", UUID::random(), std::nullopt, made);
        std::map<UUID, std::vector<std::uint8_t>> live = pairKeys_;
        const LocalPairing::Key bootstrap = invitation_->bootstrapKey();
        live[invitation_->hello().pairID] = std::vector<std::uint8_t>(bootstrap.begin(), bootstrap.end());
        EXPECT_TRUE(keys_->replace(live));
        return PairingLink::of(*invitation_).text();
    }
    // The open invitation's pair id, as the "pair" entry of the computer's service names it.
    UUID invitationID() const { return invitation_->hello().pairID; }
    bool isPaired(const UUID& id) const { return pairKeys_.contains(id); }
    int failedHandshakes() const { return failedHandshakes_.load(); }
    std::string words() const { return words_.load() ? *wordsShown_ : std::string(); }
    // Whether `count` conversations have ended within `timeout`.
    bool waitForConversations(int count, std::chrono::seconds timeout = std::chrono::seconds(60)) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (conversations_.load() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void start() {
        worker_ = std::thread([this] { run(); });
    }
    void stop() {
        stopping_.store(true);
        listener_->close();
        if (worker_.joinable()) worker_.join();
    }
    // Runs the conversations on this thread until the process is killed.
    [[noreturn]] void runForever() {
        run();
        _exit(0);
    }

private:
    void run() {
        ManualLoop loop;
        TaskScope scope(loop);
        for (;;) {
            auto connection = listener_->next(3);
            if (!connection) {
                if (stopping_.load()) return;
                continue;
            }
            const std::optional<UUID> presented = (*connection)->presentedIdentity();
            LocalChannel channel(std::move(*connection), 30);
            std::optional<std::expected<void, HandoffError>> done;
            scope.spawn(test::storeResult(converse(channel, presented), done));
            loop.runUntil([&] { return done.has_value(); }, 600);
            ++conversations_;
        }
    }

    static Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> keyOf(
        std::map<UUID, std::vector<std::uint8_t>> keys, UUID id) {
        if (!keys.contains(id)) co_return std::optional<std::vector<std::uint8_t>>();
        co_return std::optional<std::vector<std::uint8_t>>(keys[id]);
    }

    Task<std::expected<void, HandoffError>> converse(LocalChannel& channel, std::optional<UUID> presented) {
        std::optional<UUID> bootstrap;
        if (invitation_) bootstrap = invitation_->hello().pairID;
        auto keys = pairKeys_;
        LocalCaptureClient::KeyLookup lookup = [keys](UUID id) { return keyOf(keys, id); };
        auto admitted = co_await LocalCaptureClient::admit(channel, presented, bootstrap, std::move(lookup));
        std::expected<void, HandoffError> result;
        if (!admitted) {
            result = std::unexpected(admitted.error());
        } else if (admitted->kind == LocalCaptureClient::Admission::Kind::pairing) {
            result = co_await pair(channel, *admitted);
        } else {
            result = co_await LocalCaptureClient::serve(channel, *receiver_);
        }
        if (!result) {
            co_await LocalCaptureClient::refuse(channel, result.error());
        }
        channel.close();
        co_return result;
    }

    // The computer's half of the exchange, the person accepting the words at once.
    Task<std::expected<void, HandoffError>> pair(LocalChannel& channel, LocalCaptureClient::Admission admitted) {
        if (!admitted.request->pairing) co_return handoffFailure(LocalHandoffError::notPaired);
        const PairingHello hello = *admitted.request->pairing;
        auto key = invitation_->agreement(hello, clock_.now());
        if (!key) co_return std::unexpected(key.error());
        // Shown before the reply goes, as the recorder shows its words once it has the reply.
        wordsShown_ = std::make_shared<std::string>(LocalPairing::confirmationWords(*key));
        words_.store(true);
        LocalMessage reply(LocalMessage::Kind::pair);
        reply.pairing = invitation_->hello();
        auto sent = co_await channel.send(std::move(reply));
        if (!sent) co_return sent;
        auto confirmation = co_await channel.receive();
        if (!confirmation) co_return std::unexpected(confirmation.error());
        if (confirmation->kind != LocalMessage::Kind::confirm || !confirmation->data ||
            !LocalPairing::verifies(*confirmation->data, *key,
                                    labelled(admitted.challenge, LocalPairing::kRecorderConfirmationLabel),
                                    hello.pairID)) {
            co_return handoffFailure(LocalHandoffError::notPaired);
        }
        invitation_.reset();
        pairedWith(hello.pairID, std::vector<std::uint8_t>(key->begin(), key->end()));
        LocalMessage paired(LocalMessage::Kind::paired);
        const HMACSHA256::Code proof = LocalPairing::proof(
            *key, labelled(admitted.challenge, LocalPairing::kComputerConfirmationLabel), hello.pairID);
        paired.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
        auto done = co_await channel.send(std::move(paired));
        co_return done;
    }

    PosixFileSystem files_;
    SystemClock clock_;
    std::unique_ptr<LocalCaptureReceiver> receiver_;
    std::shared_ptr<ListenerKeys> keys_ = std::make_shared<ListenerKeys>();
    std::unique_ptr<LocalListener> listener_;
    std::map<UUID, std::vector<std::uint8_t>> pairKeys_;
    std::optional<LocalPairing> invitation_;
    std::shared_ptr<std::string> wordsShown_;
    std::atomic<bool> words_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> failedHandshakes_ = 0;
    std::atomic<int> conversations_ = 0;
    std::thread worker_;
};

}  // namespace nolt::test

// The recorder's side of the devices center's tests, played over loopback TLS with the
// recorder's own steps (the bootstrap connection from the pairing link, its hello, its proofs,
// its delivery), beside a center on a manual loop whose library folder is a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include "app/recorder/RecorderDevicesCenter.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/PairingBootstrap.h"
#include "handoff/PairingLink.h"
#include "support/AsyncTesting.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nolt::test {

// The parsed result is dereferenced unchecked, so the literal has to stay a well-formed UUID. Each
// offer introduces itself with this one device id, so repeated pairings come from the same device.
inline const UUID kPhone = *UUID::parse("F1C20000-0000-4000-8000-0000000000F2");

// Copies into a vector that owns its bytes, so a key can be handed to a task or kept in a struct
// after the object it came from is gone.
inline std::vector<std::uint8_t> bytesOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Appends the label's characters straight after the challenge, with no separator or terminator:
// {1, 2} with "ab" becomes {1, 2, 0x61, 0x62}. The challenge passed in is left as it was.
inline std::vector<std::uint8_t> labelled(const std::vector<std::uint8_t>& challenge, std::string_view label) {
    std::vector<std::uint8_t> out = challenge;
    out.insert(out.end(), label.begin(), label.end());
    return out;
}

// Records what the center asks of DNS-SD, one line a call: "advertise <name> <type> <port> <TXT>",
// "txt <TXT>", "withdraw", with TXT as "key=value" joined by ";". `refuse` makes the next call fail.
struct RecordingAdvertiser final : ServiceAdvertiser {
    // Held by shared pointer because the advertiser itself moves into the center: a test can still
    // read the calls after the center has been destroyed.
    struct Log {
        std::vector<std::string> calls;
        std::optional<DNSSDError> refuse;
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();

    // Pairs come out in the record's own iteration order. Entries a=1 and b=2 give "a=1;b=2", and
    // an empty record gives an empty string.
    static std::string joined(const TXTRecord& txt) {
        std::string out;
        for (const auto& [key, value] : txt) out += (out.empty() ? "" : ";") + key + "=" + value;
        return out;
    }
    // The call is logged before the refusal is looked at, so a refused call still shows in the
    // log. The exchange clears `refuse` as it is used, so the call after that succeeds.
    std::expected<void, DNSSDError> answer(std::string call) {
        log->calls.push_back(std::move(call));
        if (log->refuse) return std::unexpected(*std::exchange(log->refuse, std::nullopt));
        return {};
    }
    std::expected<void, DNSSDError> advertise(DNSSDService service) override {
        return answer("advertise " + service.name + " " + service.type + " " + std::to_string(service.port) + " " +
                      joined(service.txt));
    }
    std::expected<void, DNSSDError> setTXT(TXTRecord txt) override { return answer("txt " + joined(txt)); }
    // Bypasses answer() since it can't fail, so a refusal set beforehand stays armed for the next
    // advertise or setTXT.
    void withdraw() override { log->calls.push_back("withdraw"); }
    Status status() const override { return {}; }
};

// The recorder's half of a pairing as far as the words; the channel stays open for the rest.
struct RecorderPairing {
    std::unique_ptr<LocalChannel> channel;
    // Comes from the bootstrap connection; confirm() builds its proof over it.
    std::vector<std::uint8_t> challenge;
    PairingLink link;
    // The key both sides agreed on, not the bootstrap key derived from the link's code.
    std::vector<std::uint8_t> key;
    std::string words;
};

// Member order matters, as destruction runs backwards: the recorder's tasks go first, then the
// center, then the loop and folder that both rely on. The key store is only referenced, so the
// test must keep it alive longer than the fixture.
struct DevicesFixture {
    test::TemporaryDirectory home;
    ManualLoop loop;
    KeyStore& keys;
    std::unique_ptr<RecorderDevicesCenter> center;
    TaskScope recorder{loop};
    std::shared_ptr<RecordingAdvertiser::Log> advertised;
    // The center's advertiser, for telling the center what DNS-SD did; owned by the center.
    RecordingAdvertiser* advertiser = nullptr;

    explicit DevicesFixture(KeyStore& store) : keys(store) { make(); }

    // Calling this again acts as a restart: the new center gets the same folder, key store and
    // loop. The old one is destroyed first so that two never share them. Each center has a new
    // log, and `advertised` and `advertiser` then point at the new one.
    void make() {
        center.reset();
        auto advertiser = std::make_unique<RecordingAdvertiser>();
        advertised = advertiser->log;
        // Taken before the move below, which leaves the local pointer null.
        this->advertiser = advertiser.get();
        center = std::make_unique<RecorderDevicesCenter>(
            RecorderDevicesCenter::Services{.loop = loop,
                                            .files = test::diskFiles(),
                                            .keys = keys,
                                            .libraryRoot = home.path(),
                                            .hostName = "Desk",
                                            .listenAddress = "127.0.0.1",
                                            .advertiser = std::move(advertiser)});
    }

    bool settle(const std::function<bool()>& done) { return loop.runUntil(done, 30.0); }
    void runPending() {
        // The condition never holds, so the loop runs for the full 0.3 limit. This suits checks
        // that something did not happen.
        loop.runUntil([] { return false; }, 0.3);
    }

    // Reads the port at the moment of the call and falls back to 0 while the center has none, so
    // wait for the port before connecting.
    TLSConnection::Endpoint route() const { return {"127.0.0.1", center->port.get().value_or(0), std::nullopt}; }

    // Runs the loop itself until the task finishes, so call it from the test body, not from inside
    // a task. The result is moved out, which lets it carry move-only values such as
    // RecorderPairing.
    template <class T>
    T await(Task<T> task) {
        std::optional<T> result;
        recorder.spawn(storeResult(std::move(task), result));
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return std::move(*result);
    }

    Task<std::expected<RecorderPairing, HandoffError>> offer(std::string linkText) {
        const std::optional<PairingLink> link = PairingLink::read(linkText);
        if (!link) co_return handoffFailure(LocalHandoffError::invalidMessage);
        // The same `self` has to serve for the bootstrap key, the hello and the agreement, because
        // the center answers the hello this object produced. Times come from the manual loop's
        // clock.
        const LocalPairing self(kPhone, "Test recorder", link->pairID, link->code, loop.clock().now());
        const LocalPairing::Key bootstrap = self.bootstrapKey();
        std::vector<TLSConnection::Endpoint> routes{route()};
        auto opened = co_await PairingBootstrap::connect(std::move(routes), link->pairID, bytesOf(bootstrap), 10, 10);
        if (!opened) co_return std::unexpected(opened.error());
        LocalMessage request(LocalMessage::Kind::pair);
        request.pairing = self.hello();
        auto sent = co_await opened->channel->send(std::move(request));
        if (!sent) co_return std::unexpected(sent.error());
        auto reply = co_await opened->channel->receive();
        if (!reply) co_return std::unexpected(reply.error());
        if (!reply->pairing) co_return handoffFailure(LocalHandoffError::invalidMessage);
        // Combines the center's reply with `self` into the lasting key; the words are then
        // computed from that key.
        auto key = link->agree(self, *reply->pairing, loop.clock().now());
        if (!key) co_return std::unexpected(key.error());
        RecorderPairing pairing{std::move(opened->channel), opened->challenge, *link, bytesOf(*key),
                                LocalPairing::confirmationWords(*key)};
        co_return pairing;
    }

    // Sends the recorder's proof, then waits for the computer's answer.
    Task<std::expected<LocalMessage, HandoffError>> confirm(RecorderPairing& pairing) {
        // `pairing` is held by reference across the suspensions, so the caller must keep it alive
        // until the task ends. The answer's kind is not checked here.
        LocalMessage proof(LocalMessage::Kind::confirm);
        proof.data = bytesOf(LocalPairing::proof(
            pairing.key, labelled(pairing.challenge, LocalPairing::kRecorderConfirmationLabel), pairing.link.pairID));
        auto sent = co_await pairing.channel->send(std::move(proof));
        if (!sent) co_return std::unexpected(sent.error());
        auto answer = co_await pairing.channel->receive();
        co_return answer;
    }

    // Delivers `bundle` as the paired recorder; the cloud keys the computer gives on the way go
    // into `given` when asked for.
    Task<std::expected<LocalCaptureReceipt, HandoffError>> deliver(UUID pairID, std::vector<std::uint8_t> key,
                                                                   CaptureBundle bundle,
                                                                   std::vector<CloudHandoffKey>* given = nullptr) {
        // Opens a new channel under the pair's agreed key, independent of the one used for
        // pairing. Opening, authenticating and sending follow in that order, and the first failure
        // ends the delivery with its error.
        auto channel = LocalChannel::outgoing(route(), pairID, key, 10);
        if (!channel) co_return std::unexpected(channel.error());
        auto opened = co_await (*channel)->open();
        if (!opened) co_return std::unexpected(opened.error());
        auto in = co_await LocalCaptureClient::authenticate(**channel, pairID, key);
        if (!in) co_return std::unexpected(in.error());
        auto manifest = LocalCaptureManifest::make(bundle);
        if (!manifest) co_return std::unexpected(manifest.error());
        // Stays empty when `given` is null. Otherwise the callback writes through the pointer, so
        // the vector must outlive the task.
        LocalCaptureClient::KeepCloudKey keep;
        if (given) keep = [given](CloudHandoffKey cloud) { given->push_back(std::move(cloud)); };
        auto receipt = co_await LocalCaptureClient::send(bundle, *manifest, **channel, {}, std::move(keep));
        co_return receipt;
    }

    // Pairs the test recorder all the way; its pair id and key.
    std::pair<UUID, std::vector<std::uint8_t>> pairRecorder() {
        center->beginPairing();
        EXPECT_TRUE(settle([&] { return center->port.get().has_value(); }));
        auto offered = await(offer(*center->pairingLink()));
        EXPECT_TRUE(offered) << handoffMessage(offered.error());
        // The center shows its confirmation once the hello has been exchanged, so the words are
        // answered only after that.
        EXPECT_TRUE(settle([&] { return center->confirmation.get().has_value(); }));
        center->answerWords(true);
        // The outer optional is empty while the task runs; the inner expected holds its outcome.
        std::optional<std::expected<LocalMessage, HandoffError>> answer;
        // Spawned rather than awaited because the wait below must also move the clock.
        recorder.spawn(storeResult(confirm(*offered), answer));
        EXPECT_TRUE(settle([&] {
            // Each check moves the manual clock on by 0.1, so ten checks add 1.0, letting work
            // that waits on loop time proceed alongside the real sockets.
            loop.advance(0.1);
            return answer.has_value();
        }));
        EXPECT_TRUE(*answer && (*answer)->kind == LocalMessage::Kind::paired);
        // The paired answer can reach the recorder before the center has published its new state,
        // so wait for both. The exact count expects a center that ends up with this one peer.
        EXPECT_TRUE(settle([&] { return center->devices.get().peers.size() == 1 && !center->invitation.get(); }));
        return {offered->link.pairID, offered->key};
    }
};

}  // namespace nolt::test

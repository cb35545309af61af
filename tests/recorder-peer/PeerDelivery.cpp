// Where the computer is, and the delivery of one capture to it with the kept pair key.
#include "RecorderPeer.h"

#include "handoff/LocalCaptureClient.h"

#include <charconv>

namespace nolt::peer {

namespace {

constexpr double kTimeout = 30;

// Everything but the channel is taken by value, so the coroutine owns it across its suspensions
// and can move it on to the client. The channel belongs to send(), which stays in await() while
// this runs.
Task<std::expected<LocalCaptureReceipt, HandoffError>> deliver(LocalChannel& channel, PairKey key, CaptureBundle bundle,
                                                               LocalCaptureManifest manifest,
                                                               LocalCaptureClient::Progress progress,
                                                               LocalCaptureClient::KeepCloudKey keep) {
    std::expected<void, HandoffError> opened = co_await channel.open();
    if (!opened) co_return std::unexpected(opened.error());
    std::expected<void, HandoffError> in = co_await LocalCaptureClient::authenticate(channel, key.pairID, key.key);
    if (!in) co_return std::unexpected(in.error());
    auto receipt = co_await LocalCaptureClient::send(std::move(bundle), std::move(manifest), channel,
                                                     std::move(progress), std::move(keep));
    co_return receipt;
}

}  // namespace

void route(Peer& peer, const std::vector<std::string>& words) {
    std::uint16_t port = 0;
    // The size is tested first, so words[1] exists when it is parsed. "abc" fails as no number,
    // and "70000" fails because it does not fit in 16 bits; either way the earlier route stays.
    if (words.size() < 2 ||
        std::from_chars(words[1].data(), words[1].data() + words[1].size(), port).ec != std::errc()) {
        return fail("route needs a host and a port.");
    }
    peer.route = TLSConnection::Endpoint{words[0], port, words.size() > 2 ? std::optional(words[2]) : std::nullopt};
    answer("route " + words[0] + " " + words[1]);
}

void send(Peer& peer, const std::vector<std::string>& words) {
    const std::optional<UUID> id = words.empty() ? std::nullopt : UUID::parse(words[0]);
    if (!id) return fail("send needs a capture id.");
    // Zero stands for no cut: the counts reported to progress start at 1.
    std::size_t cutAfter = 0;
    if (words.size() == 3 && words[1] == "cut-after") cutAfter = std::stoul(words[2]);
    if (!peer.route) return fail("No route to the computer.");
    const std::optional<PairKey> key = peer.pairKey();
    if (!key) return fail(handoffMessage(LocalHandoffError::notPaired));
    const CaptureBundle bundle(peer.capturesFolder() / CaptureBundle::directoryName(*id), peer.files);
    // The manifest is made before the channel, so a bundle that cannot be described fails without
    // a connection.
    auto manifest = LocalCaptureManifest::make(bundle);
    if (!manifest) return fail(handoffMessage(manifest.error()));
    auto channel = LocalChannel::outgoing(*peer.route, key->pairID, key->key, kTimeout);
    if (!channel) return fail(handoffMessage(channel.error()));
    LocalChannel* open = channel->get();
    bool cut = false;
    // Runs inside await(), so it may use this function's locals by reference. With "cut-after 2"
    // and six files it prints "saved 1 6" and "saved 2 6", then closes the channel under the
    // running delivery.
    LocalCaptureClient::Progress progress = [&](std::size_t sent, std::size_t total) {
        answer("saved " + std::to_string(sent) + " " + std::to_string(total));
        if (sent == cutAfter) {
            cut = true;
            open->close();
        }
    };
    // Keys are written as they arrive, so they stay kept even if the delivery is then cut or
    // fails.
    LocalCaptureClient::KeepCloudKey keep = [&peer](const CloudHandoffKey& given) { peer.keepCloudKey(given); };
    auto receipt = peer.await(deliver(*open, *key, bundle, *manifest, std::move(progress), std::move(keep)));
    // Tested before the receipt, since a deliberate cut must answer "cut" and not the error that
    // closing the channel may cause.
    if (cut) return answer("cut " + std::to_string(cutAfter));
    if (!receipt) return fail(handoffMessage(receipt.error()));
    answer("sent " + id->text() + " " + receipt->manifestSHA256);
}

}  // namespace nolt::peer

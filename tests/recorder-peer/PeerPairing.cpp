// The recorder's side of a pairing: the bootstrap connection keyed from the link's code, the
// hello exchange, the words, and the proofs both ways.
#include "RecorderPeer.h"

#include "core/base/SystemClock.h"
#include "handoff/PairingBootstrap.h"

namespace nolt::peer {

namespace {

constexpr double kTimeout = 30;

// The label's bytes follow the challenge directly, with no separator or terminator: a 3-byte
// challenge and the label "ab" give 5 bytes. confirm() builds both proofs' input with it, each
// side under its own label.
std::vector<std::uint8_t> labelled(const std::vector<std::uint8_t>& challenge, std::string_view label) {
    std::vector<std::uint8_t> bytes = challenge;
    bytes.insert(bytes.end(), label.begin(), label.end());
    return bytes;
}

// Connects, sends the hello and returns the computer's.
Task<std::expected<PairingHello, HandoffError>> exchange(LocalChannel& channel, PairingHello hello) {
    LocalMessage request(LocalMessage::Kind::pair);
    request.pairing = std::move(hello);
    std::expected<void, HandoffError> sent = co_await channel.send(std::move(request));
    if (!sent) co_return std::unexpected(sent.error());
    std::expected<LocalMessage, HandoffError> reply = co_await channel.receive();
    if (!reply) co_return std::unexpected(reply.error());
    // The kind alone is not enough: the hello is optional in a message, and the dereference below
    // needs it present.
    if (reply->kind != LocalMessage::Kind::pair || !reply->pairing) {
        co_return handoffFailure(LocalHandoffError::invalidMessage);
    }
    co_return *reply->pairing;
}

// Returns the next message whatever its kind; confirm() decides whether it is an acceptance.
Task<std::expected<LocalMessage, HandoffError>> prove(LocalChannel& channel, LocalMessage confirmation) {
    std::expected<void, HandoffError> sent = co_await channel.send(std::move(confirmation));
    if (!sent) co_return std::unexpected(sent.error());
    auto reply = co_await channel.receive();
    co_return reply;
}

}  // namespace

// Only the first half of a pairing: the agreed key stays in memory, and the key file is untouched
// until confirm(). A failure on the way leaves an earlier pending pairing as it was.
void pair(Peer& peer, const std::vector<std::string>& words) {
    if (words.size() != 1) return fail("pair needs a link.");
    if (!peer.route) return fail("No route to the computer.");
    const std::optional<PairingLink> link = PairingLink::read(words[0]);
    if (!link) return fail("That is not a pairing link.");
    SystemClock clock;
    // The same object gives the bootstrap key, the hello and this side's part of the agreement, so
    // it has to live through the whole exchange.
    const LocalPairing recorder(peer.deviceID(), "Test recorder", link->pairID, link->code, clock.now());
    const LocalPairing::Key bootstrap = recorder.bootstrapKey();
    auto opened = peer.await(PairingBootstrap::connect({*peer.route}, link->pairID,
                                                       std::vector<std::uint8_t>(bootstrap.begin(), bootstrap.end()),
                                                       kTimeout, kTimeout));
    if (!opened) return fail(handoffMessage(opened.error()));
    auto computer = peer.await(exchange(*opened->channel, recorder.hello()));
    if (!computer) return fail(handoffMessage(computer.error()));
    auto key = link->agree(recorder, *computer, clock.now());
    if (!key) return fail(handoffMessage(key.error()));
    // The channel moves into the pending state and so stays open between the two commands, because
    // the proof is sent over the connection its challenge came with. An earlier unconfirmed
    // pairing is replaced and its channel destroyed.
    peer.pending = PendingPairing{std::move(opened->channel), opened->challenge, link->pairID, *key};
    // The words come from the agreed key, so a computer that agreed on the same key shows the same
    // words.
    answer("words " + LocalPairing::confirmationWords(*key));
}

void confirm(Peer& peer) {
    if (!peer.pending) return fail("No pairing to confirm.");
    PendingPairing pending = std::move(*peer.pending);
    // Moving out leaves the optional engaged with a null channel, so it is reset at once. A
    // pairing thus gets one attempt: after any failure below, `pair` must be run again.
    peer.pending.reset();
    LocalMessage confirmation(LocalMessage::Kind::confirm);
    const HMACSHA256::Code proof = LocalPairing::proof(
        pending.key, labelled(pending.challenge, LocalPairing::kRecorderConfirmationLabel), pending.pairID);
    confirmation.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
    auto reply = peer.await(prove(*pending.channel, std::move(confirmation)));
    pending.channel->close();
    if (!reply) return fail(handoffMessage(reply.error()));
    // The order matters: the data is known to be present before it is verified. The computer's
    // proof covers the same challenge and pair id as ours, but with its own label.
    if (reply->kind != LocalMessage::Kind::paired || !reply->data ||
        !LocalPairing::verifies(*reply->data, pending.key,
                                labelled(pending.challenge, LocalPairing::kComputerConfirmationLabel),
                                pending.pairID)) {
        return fail(handoffMessage(LocalHandoffError::notPaired));
    }
    // Reached only once the computer has proved it holds the key. Saving overwrites the file, so
    // this pairing replaces any former one.
    peer.savePairKey({pending.pairID, std::vector<std::uint8_t>(pending.key.begin(), pending.key.end())});
    answer("paired " + pending.pairID.text());
}

}  // namespace nolt::peer

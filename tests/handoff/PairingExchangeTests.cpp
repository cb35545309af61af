// A whole pairing over loopback TLS: the recorder's side through the bootstrap connection and
// the pairing link, against a computer side played here with the shared derivations.
#include "handoff/LocalListener.h"
#include "handoff/PairingBootstrap.h"
#include "handoff/PairingLink.h"

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

#include <gtest/gtest.h>

#include "support/AsyncTesting.h"

#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nolt {
namespace {

// Both sides use this one fixed time, so the invitation cannot expire during a test, however long
// the handshakes take.
const Timestamp kPairingNow(800'000'000);
const UUID kDesk = *UUID::parse("0A4F0000-0000-4000-8000-0000000000D1");
const UUID kPhone = *UUID::parse("F1C20000-0000-4000-8000-0000000000F2");

// Appends the label's bytes to the challenge. Each side proves the key over the challenge with its
// own label, and the other side must rebuild the same bytes to verify it.
std::vector<std::uint8_t> labelled(const std::vector<std::uint8_t>& challenge, std::string_view label) {
    std::vector<std::uint8_t> out = challenge;
    out.insert(out.end(), label.begin(), label.end());
    return out;
}

// Copies a fixed-size key or proof into the vector that the messages and the key list take.
std::vector<std::uint8_t> vectorOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// What the computer saw: the words it would show and whether the recorder's proof held.
struct ComputerSide {
    // Stays empty when the conversation ended before a key was agreed, so a broken exchange shows
    // up as differing words.
    std::string words;
    bool recorderProved = false;
};

// The computer's half of one conversation, on a thread of its own with the blocking connection.
ComputerSide serve(LocalListener& listener, const LocalPairing& invitation) {
    // Every early return hands back what was seen so far, and the test judges the exchange by
    // those fields. The computer speaks first: challenge, then the recorder's hello, its own
    // hello, the recorder's proof and last its own proof.
    ComputerSide seen;
    auto connection = listener.next(5);
    if (!connection) return seen;
    TLSConnection& tls = **connection;
    LocalMessage challenge(LocalMessage::Kind::challenge);
    challenge.data = std::vector<std::uint8_t>(32, 0x5A);
    if (!tls.sendFrame(*challenge.encoded(), 5)) return seen;
    // A failed receive is replaced by "{}", which cannot pass the check below, so a timeout and a
    // malformed message end the same way.
    auto request = LocalMessage::decode(tls.receiveFrame(5).value_or("{}"));
    if (!request || !request->pairing) return seen;
    // The key is agreed before the reply is sent, so a refused hello gets no answer.
    const auto key = invitation.agreement(*request->pairing, kPairingNow);
    if (!key) return seen;
    LocalMessage reply(LocalMessage::Kind::pair);
    reply.pairing = invitation.hello();
    if (!tls.sendFrame(*reply.encoded(), 5)) return seen;
    seen.words = LocalPairing::confirmationWords(*key);
    auto confirm = LocalMessage::decode(tls.receiveFrame(5).value_or("{}"));
    if (!confirm || !confirm->data) return seen;
    // The proof must cover the challenge sent on this very connection, so a proof made for another
    // challenge would not verify.
    seen.recorderProved = LocalPairing::verifies(
        *confirm->data, *key, labelled(*challenge.data, LocalPairing::kRecorderConfirmationLabel), invitation.pairID());
    // This goes out whatever the check above gave; the two results are asserted separately by the
    // test.
    LocalMessage paired(LocalMessage::Kind::paired);
    paired.data = vectorOf(LocalPairing::proof(
        *key, labelled(*challenge.data, LocalPairing::kComputerConfirmationLabel), invitation.pairID()));
    (void)tls.sendFrame(*paired.encoded(), 5);
    return seen;
}

// The mirror of ComputerSide: the words this end would show, and whether the computer's proof
// held.
struct RecorderSide {
    std::string words;
    bool computerProved = false;
};

// The recorder's half, from the link it read.
Task<std::expected<RecorderSide, HandoffError>> pairFromLink(std::string linkText,
                                                             std::vector<TLSConnection::Endpoint> routes) {
    // Both parameters are taken by value, so the coroutine owns them across its suspensions and
    // the caller's strings and routes may go away.
    const std::optional<PairingLink> link = PairingLink::read(linkText);
    if (!link) co_return handoffFailure(LocalHandoffError::invalidMessage);
    // The pair id and the code come from the link alone. With them this side derives the same
    // bootstrap key as the computer, which the TLS handshake needs before any hello is exchanged.
    const LocalPairing recorder(kPhone, "Phone", link->pairID, link->code, kPairingNow);
    const LocalPairing::Key bootstrap = recorder.bootstrapKey();
    auto opened = co_await PairingBootstrap::connect(std::move(routes), link->pairID, vectorOf(bootstrap), 5, 1);
    if (!opened) co_return std::unexpected(opened.error());
    // The challenge has already been received by connect() and comes back beside the channel,
    // which is why this side goes on by sending.
    LocalChannel& channel = *opened->channel;
    LocalMessage request(LocalMessage::Kind::pair);
    request.pairing = recorder.hello();
    auto sent = co_await channel.send(std::move(request));
    if (!sent) co_return std::unexpected(sent.error());
    auto reply = co_await channel.receive();
    if (!reply) co_return std::unexpected(reply.error());
    if (!reply->pairing) co_return handoffFailure(LocalHandoffError::invalidMessage);
    // The computer's hello is first available here, so the agreed key, unlike the bootstrap key,
    // cannot be computed before the reply.
    const auto key = link->agree(recorder, *reply->pairing, kPairingNow);
    if (!key) co_return std::unexpected(key.error());
    RecorderSide seen{LocalPairing::confirmationWords(*key), false};
    LocalMessage confirm(LocalMessage::Kind::confirm);
    confirm.data = vectorOf(
        LocalPairing::proof(*key, labelled(opened->challenge, LocalPairing::kRecorderConfirmationLabel), link->pairID));
    auto confirmed = co_await channel.send(std::move(confirm));
    if (!confirmed) co_return std::unexpected(confirmed.error());
    auto paired = co_await channel.receive();
    if (!paired) co_return std::unexpected(paired.error());
    // A reply without data leaves the flag false rather than failing the task.
    seen.computerProved =
        paired->data &&
        LocalPairing::verifies(*paired->data, *key,
                               labelled(opened->challenge, LocalPairing::kComputerConfirmationLabel), link->pairID);
    channel.close();
    co_return seen;
}

// The computer's open invitation: its listener accepts the bootstrap key under the pair id.
struct Invitation {
    // Each invitation draws a random pair id and a fresh code.
    LocalPairing pairing{kDesk, "Desk", UUID::random(), std::nullopt, kPairingNow};
    std::shared_ptr<ListenerKeys> keys = std::make_shared<ListenerKeys>();
    // Filled by the handshake callback, which captures this object, so an Invitation must stay
    // where it was built. The listener is declared after this list and therefore destroyed before
    // it.
    std::vector<std::optional<UUID>> failedHandshakes;
    std::unique_ptr<LocalListener> listener;

    Invitation() {
        // The key is registered before the listener opens, so the first connection already finds
        // it.
        const LocalPairing::Key bootstrap = pairing.bootstrapKey();
        EXPECT_TRUE(keys->replace({{pairing.pairID(), vectorOf(bootstrap)}}));
        listener = LocalListener::listen(
                       TLSContext::server(keys, [this](std::optional<UUID> id) { failedHandshakes.push_back(id); }),
                       "127.0.0.1")
                       .value();
    }
    TLSConnection::Endpoint route() const { return {"127.0.0.1", listener->port(), std::nullopt}; }
};

// A loopback port where nothing listens.
TLSConnection::Endpoint closedRoute() {
    // The port is left at zero, so the system picks a free one at bind; getsockname then tells
    // which. As the socket is closed and never listened, connecting there is refused at once.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return {"127.0.0.1", ntohs(address.sin_port), std::nullopt};
}

// Runs the recorder's coroutine on the calling thread until it has a result. The loop occupies
// this thread, so the blocking computer side has to run on another.
std::expected<RecorderSide, HandoffError> runRecorder(std::string link, std::vector<TLSConnection::Endpoint> routes) {
    ManualLoop loop;
    TaskScope scope(loop);
    std::optional<std::expected<RecorderSide, HandoffError>> result;
    scope.spawn(test::storeResult(pairFromLink(std::move(link), std::move(routes)), result));
    EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }, 60.0));
    return std::move(*result);
}

TEST(PairingExchange, TheRightCodeGivesBothSidesTheSameWordsAndProofs) {
    Invitation invitation;
    auto computer = std::async(std::launch::async, [&] { return serve(*invitation.listener, invitation.pairing); });
    // The first route leads nowhere; the second is the computer.
    const auto recorder = runRecorder(PairingLink::of(invitation.pairing).text(), {closedRoute(), invitation.route()});
    // Waits for the computer's thread to end before anything is compared.
    const ComputerSide seen = computer.get();
    ASSERT_TRUE(recorder) << handoffMessage(recorder.error());
    EXPECT_EQ(recorder->words, seen.words);
    // Three spaces mean four words, and also rule out two empty strings passing as equal.
    EXPECT_EQ(std::count(seen.words.begin(), seen.words.end(), ' '), 3);
    EXPECT_TRUE(recorder->computerProved);
    EXPECT_TRUE(seen.recorderProved);
}

TEST(PairingExchange, AWrongCodeIsACodeMismatchCountedOnceByTheComputer) {
    Invitation invitation;
    PairingLink link = PairingLink::of(invitation.pairing);
    // Makes sure the code is wrong whatever was drawn: 042917 becomes 000000, and 000000 becomes
    // 000001.
    link.code = link.code == "000000" ? "000001" : "000000";
    auto computer = std::async(std::launch::async, [&] { return invitation.listener->next(5); });
    // The same route is given twice, so a second attempt would reach the same listener.
    const auto recorder = runRecorder(link.text(), {invitation.route(), invitation.route()});
    // The failed handshake yields no connection. Waiting here also ends the listening thread's
    // work before failedHandshakes is read.
    EXPECT_FALSE(computer.get());
    ASSERT_FALSE(recorder);
    EXPECT_EQ(recorder.error(), HandoffError(LocalHandoffError::codeMismatch));
    // The second route was not tried: one failed handshake, with the invitation's pair id.
    EXPECT_EQ(invitation.failedHandshakes, std::vector<std::optional<UUID>>{invitation.pairing.pairID()});
}

// A loopback socket that takes connections into its backlog and never answers, and tells
// whether anyone connected.
struct SilentRoute {
    // Non-blocking, so that asking for a connection when there is none returns at once.
    int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    std::uint16_t port = 0;
    SilentRoute() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket, 4);
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        // The system chose the port at bind, and it is stored here in host byte order.
        port = ntohs(address.sin_port);
    }
    ~SilentRoute() { ::close(socket); }
    TLSConnection::Endpoint route() const { return {"127.0.0.1", port, std::nullopt}; }
    // Takes one waiting connection out of the backlog and closes it, so each call uses up what it
    // reports. The kernel completes connections without an accept, so this can be asked after the
    // client has gone.
    bool connected() const {
        const int accepted = ::accept4(socket, nullptr, nullptr, SOCK_NONBLOCK);
        if (accepted >= 0) ::close(accepted);
        return accepted >= 0;
    }
};

// A stop ends the route being tried at once, and no further route is tried.
TEST(PairingExchange, AStoppedBootstrapEndsTheRouteItTriesAndTriesNoOther) {
    ManualLoop loop;
    TaskScope scope(loop);
    SilentRoute first;
    SilentRoute second;
    std::optional<std::expected<PairingBootstrap::Opened, HandoffError>> opened;
    // Both limits are 60, far above the 5 seconds allowed after the stop, so only the stop can
    // explain an end in time.
    scope.spawn(test::storeResult(
        PairingBootstrap::connect({first.route(), second.route()}, kDesk, std::vector<std::uint8_t>(32, 1), 60, 60),
        opened));
    // The condition is never true, so this simply runs the loop for 0.3 seconds, enough for the
    // first route to connect and then wait on the silent peer.
    loop.runUntil([] { return false; }, 0.3);
    scope.stopAll();
    ASSERT_TRUE(loop.runUntil([&] { return opened.has_value(); }, 5.0));
    ASSERT_FALSE(*opened);
    EXPECT_EQ(opened->error(), HandoffError(LocalHandoffError::disconnected));
    // Proves that the stop came during a real attempt and not before one had begun.
    EXPECT_TRUE(first.connected());
    EXPECT_FALSE(second.connected());
}

TEST(PairingExchange, BootstrapNeedsRoutesAndA32ByteKey) {
    ManualLoop loop;
    TaskScope scope(loop);
    // Both tasks run in one scope at the same time, each with its own result.
    std::optional<std::expected<PairingBootstrap::Opened, HandoffError>> none, shortKey;
    scope.spawn(test::storeResult(PairingBootstrap::connect({}, kDesk, std::vector<std::uint8_t>(32, 1), 5, 1), none));
    scope.spawn(test::storeResult(
        PairingBootstrap::connect({closedRoute()}, kDesk, std::vector<std::uint8_t>(31, 1), 5, 1), shortKey));
    ASSERT_TRUE(loop.runUntil([&] { return none.has_value() && shortKey.has_value(); }, 60.0));
    // With no route to try there is no error to pass on, and the result is a timeout.
    EXPECT_EQ(none->error(), HandoffError(LocalHandoffError::timeout));
    // The route here is closed as well, yet the error is about the key, so a key of 31 bytes is
    // refused without the route's failure deciding the outcome.
    EXPECT_EQ(shortKey->error(), HandoffError(LocalHandoffError::notPaired));

    // Every route failing otherwise gives the last one's error.
    std::optional<std::expected<PairingBootstrap::Opened, HandoffError>> unreachable;
    scope.spawn(test::storeResult(
        PairingBootstrap::connect({closedRoute()}, kDesk, std::vector<std::uint8_t>(32, 1), 5, 1), unreachable));
    ASSERT_TRUE(loop.runUntil([&] { return unreachable.has_value(); }, 60.0));
    // The refused connection comes through as the NetworkError alternative instead of being turned
    // into a timeout or a code mismatch.
    EXPECT_TRUE(std::holds_alternative<NetworkError>(unreachable->error()));
}

}  // namespace
}  // namespace nolt

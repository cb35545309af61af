// The local handoff's TLS connection and listener against OpenSSL's and GnuTLS's own clients
// and servers, and against each other, over loopback.
#include "handoff/LocalListener.h"

#include "core/base/Hex.h"
#include "core/process/ChildProcess.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace nolt {
namespace {

using namespace std::chrono_literals;

const UUID kChannelPair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");
const std::vector<std::uint8_t> kChannelKey(32, 0x42);
// As long as the right key, so it is refused for not matching and not for its length.
const std::vector<std::uint8_t> kWrongKey(32, 0x43);

// Both command-line tools take the pre-shared key as hexadecimal text.
std::string keyHex(const std::vector<std::uint8_t>& key) { return Hex::lowerCase(key); }

// Builds a frame by hand for clients that know nothing of the handoff: the body's length in four
// bytes, highest first, then the body. The 15 bytes of {"kind":"done"} are preceded by 00 00 00
// 0F.
std::string framed(std::string_view body) {
    std::string frame;
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((length >> shift) & 0xFF));
    return frame.append(body);
}

// Throws because a function that returns a value cannot use ASSERT; the exception fails the
// calling test.
ChildProcess spawn(const std::string& program, std::vector<std::string> arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = std::move(arguments)});
    if (!child) throw std::runtime_error("could not start " + program);
    return std::move(*child);
}

// `openssl s_server` on a loopback port the system chooses, with the handoff's TLS settings
// unless `arguments` say otherwise.
struct OpenSSLServer {
    ChildProcess process;
    std::uint16_t port = 0;

    explicit OpenSSLServer(std::vector<std::string> arguments)
        : process(spawn("openssl", [&] {
              // Port 0 lets the system choose, so tests can run side by side. With -naccept 1 the
              // server exits after one connection, which lets a test read its output to the end.
              std::vector<std::string> all = {"s_server", "-accept", "127.0.0.1:0", "-nocert", "-naccept", "1"};
              all.insert(all.end(), arguments.begin(), arguments.end());
              return all;
          }())) {
        for (;;) {
            auto line = process.readOutputLine(10s);
            if (!line || !*line) throw std::runtime_error("s_server did not start");
            if ((*line)->starts_with("ACCEPT ")) {
                port = static_cast<std::uint16_t>(std::stoi((*line)->substr((*line)->rfind(':') + 1)));
                return;
            }
        }
    }
};

// Pins the server to TLS 1.3; pskServerArguments leaves the version to the caller.
std::vector<std::string> handoffServerArguments(const std::vector<std::uint8_t>& key) {
    return {"-psk", keyHex(key), "-psk_identity", kChannelPair.text(), "-tls1_3", "-alpn", "nolt-handoff-v1"};
}

// Connects and completes the handshake, returning whichever error comes first. It blocks until the
// peer answers, so with our own listener an accept must already be running on another thread.
std::expected<std::unique_ptr<TLSConnection>, HandoffError> connectTo(
    std::uint16_t port, const std::vector<std::uint8_t>& key = kChannelKey) {
    auto context = TLSContext::client(kChannelPair, key);
    if (!context) return std::unexpected(context.error());
    auto connection = TLSConnection::connect(*context, {"127.0.0.1", port, std::nullopt}, 5);
    if (!connection) return connection;
    if (auto shaken = (*connection)->handshake(5); !shaken) return std::unexpected(shaken.error());
    return connection;
}

// A listener holding kChannelKey under kChannelPair, noting each failed handshake's identity.
struct OurListener {
    // Shared with the listener's TLS context, so a test can replace the keys while the listener is
    // running.
    std::shared_ptr<ListenerKeys> keys = std::make_shared<ListenerKeys>();
    // Filled while next() runs on the accepting thread, so read it only after get() on that
    // accept's future.
    std::vector<std::optional<UUID>> failures;
    std::unique_ptr<LocalListener> listener;

    // The failure callback holds `this`, so the object has to stay where it was built.
    OurListener() {
        EXPECT_TRUE(keys->replace({{kChannelPair, kChannelKey}}));
        listener = LocalListener::listen(
                       TLSContext::server(keys, [this](std::optional<UUID> identity) { failures.push_back(identity); }),
                       "127.0.0.1")
                       .value();
    }

    // Runs next() on a thread of its own. With a deferred launch it would start only at get(), and
    // a client would wait in its handshake for an answer that nobody gives. Keep the returned
    // future: destroying it blocks until next() returns.
    std::future<std::expected<std::unique_ptr<TLSConnection>, HandoffError>> accept(double handshakeTimeout = 5) {
        return std::async(std::launch::async, [this, handshakeTimeout] { return listener->next(handshakeTimeout); });
    }

    struct Connected {
        std::unique_ptr<TLSConnection> client;
        std::unique_ptr<TLSConnection> server;
    };
    // Our client connected to this listener, and the connection the listener accepted.
    Connected connected();

    struct WithOpenSSLClient {
        ChildProcess client;
        std::expected<std::unique_ptr<TLSConnection>, HandoffError> accepted;
    };
    // `openssl s_client` with `arguments` after the address and identity, and what the
    // listener made of it.
    WithOpenSSLClient acceptOpenSSLClient(std::vector<std::string> arguments);
};

// s_client with the handoff's settings, passing its standard input on as application data.
std::vector<std::string> handoffClientArguments() {
    return {"-psk", keyHex(kChannelKey), "-tls1_3", "-alpn", "nolt-handoff-v1", "-quiet"};
}

// The accept must start before the client connects. Its result is collected even if the client
// failed, so the accepting thread has ended before anything is thrown.
OurListener::Connected OurListener::connected() {
    auto accepted = accept();
    auto client = connectTo(listener->port());
    auto server = accepted.get();
    if (!client || !server) throw std::runtime_error("the loopback connection failed");
    return {std::move(*client), std::move(*server)};
}

std::vector<std::string> clientArguments(std::uint16_t port, std::vector<std::string> extra) {
    std::vector<std::string> all = {"s_client", "-connect", "127.0.0.1:" + std::to_string(port), "-psk_identity",
                                    kChannelPair.text()};
    // The extra options come last so that they win: a second -psk_identity replaces the one above,
    // which the lower-case identity case relies on.
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

OurListener::WithOpenSSLClient OurListener::acceptOpenSSLClient(std::vector<std::string> arguments) {
    auto accepted = accept();
    ChildProcess client = spawn("openssl", clientArguments(listener->port(), std::move(arguments)));
    // Braces evaluate from left to right: the client is moved out first, then get() waits until
    // the handshake has succeeded or failed. The client may still be running, so callers close its
    // input before they read its output to the end.
    return {std::move(client), accepted.get()};
}

// The pre-shared key under the pair id, and the application protocol, for s_server.
std::vector<std::string> pskServerArguments(const std::vector<std::uint8_t>& key, std::vector<std::string> more) {
    std::vector<std::string> all = {"-psk",  keyHex(key),      "-psk_identity", kChannelPair.text(),
                                    "-alpn", "nolt-handoff-v1"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST(TLSConnection, OurClientTalksToOpenSSLsServerOverTLS13WhenOfferedAndOtherwiseOverTLS12WithThePSKSuite) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* cipher;  // as s_server names the one it chose
    };
    // The last case leaves the version open on the server, and TLS 1.3 has to be chosen.
    const Case cases[] = {
        {"TLS 1.3 only", handoffServerArguments(kChannelKey), "CIPHER is TLS_AES_128_GCM_SHA256"},
        {"TLS 1.2 only", pskServerArguments(kChannelKey, {"-tls1_2", "-cipher", "PSK-AES128-GCM-SHA256"}),
         "CIPHER is PSK-AES128-GCM-SHA256"},
        {"both", pskServerArguments(kChannelKey, {}), "CIPHER is TLS_AES_128_GCM_SHA256"},
    };
    for (const Case& c : cases) {
        OpenSSLServer server(c.arguments);
        auto connection = connectTo(server.port);
        ASSERT_TRUE(connection) << c.what << ": " << handoffMessage(connection.error());
        ASSERT_TRUE((*connection)->sendFrame("{\"kind\":\"authenticated\",\"version\":1}", 5));
        (*connection)->close();
        const std::string output = server.process.readAllOutput(10s).value_or("");
        // The output also holds the server's own messages and the frame's four length bytes, so
        // the body is searched for rather than compared.
        EXPECT_NE(output.find("{\"kind\":\"authenticated\",\"version\":1}"), std::string::npos)
            << c.what << ": " << output;
        EXPECT_NE(output.find(c.cipher), std::string::npos) << c.what << ": " << output;
    }
}

TEST(TLSConnection, OurClientRefusesServersWithAnotherKeyProtocolOrVersion) {
    // One thing is wrong in each: the key, the protocol, no protocol at all, the key under TLS
    // 1.2, a suite other than the plain PSK one, and the version. OpenSSL 3 permits TLS 1.1 only
    // at security level 0, hence the suffix on the last cipher.
    const std::vector<std::vector<std::string>> servers = {
        handoffServerArguments(kWrongKey),
        {"-psk", keyHex(kChannelKey), "-psk_identity", kChannelPair.text(), "-tls1_3", "-alpn", "other-protocol"},
        {"-psk", keyHex(kChannelKey), "-psk_identity", kChannelPair.text(), "-tls1_3"},
        pskServerArguments(kWrongKey, {"-tls1_2", "-cipher", "PSK-AES128-GCM-SHA256"}),
        pskServerArguments(kChannelKey, {"-tls1_2", "-cipher", "ECDHE-PSK-AES128-CBC-SHA256"}),
        pskServerArguments(kChannelKey, {"-tls1_1", "-cipher", "PSK-AES128-CBC-SHA@SECLEVEL=0"}),
    };
    for (const auto& arguments : servers) {
        OpenSSLServer server(arguments);
        auto connection = connectTo(server.port);
        ASSERT_FALSE(connection) << arguments.back();
        // All of these look alike to the caller, including a server that has the right key but
        // names no protocol.
        EXPECT_EQ(connection.error(), HandoffError(LocalHandoffError::notPaired)) << handoffMessage(connection.error());
    }
}

TEST(TLSConnection, OurListenerServesOpenSSLsClientOverTLS13WhenOfferedAndOtherwiseOverTLS12WithThePSKSuite) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<const char*> clientSees;  // in its summary of the connection
    };
    // With -brief the client writes its summary to standard error, which is read below. With
    // -ign_eof it stays connected after its input ends, until the listener's side closes.
    const std::vector<std::string> summary = {"-psk",   keyHex(kChannelKey), "-alpn", "nolt-handoff-v1",
                                              "-brief", "-ign_eof"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), summary.begin(), summary.end());
        return more;
    };
    // In the third case the client offers its usual TLS 1.2 suites and the listener has to pick
    // the PSK one; in the last both versions are open and TLS 1.3 has to win.
    const Case cases[] = {
        {"TLS 1.3 only", with({"-tls1_3"}), {"Protocol version: TLSv1.3", "Ciphersuite: TLS_AES_128_GCM_SHA256"}},
        {"TLS 1.2 with the PSK suite",
         with({"-tls1_2", "-cipher", "PSK-AES128-GCM-SHA256"}),
         {"Protocol version: TLSv1.2", "Ciphersuite: PSK-AES128-GCM-SHA256"}},
        {"TLS 1.2 among others",
         with({"-tls1_2"}),
         {"Protocol version: TLSv1.2", "Ciphersuite: PSK-AES128-GCM-SHA256"}},
        {"both", with({}), {"Protocol version: TLSv1.3", "Ciphersuite: TLS_AES_128_GCM_SHA256"}},
    };
    for (const Case& c : cases) {
        OurListener ours;
        auto [client, connection] = ours.acceptOpenSSLClient(c.arguments);
        ASSERT_TRUE(connection) << c.what << ": " << handoffMessage(connection.error());
        EXPECT_EQ((*connection)->presentedIdentity(), kChannelPair) << c.what;
        ASSERT_TRUE(client.writeInput(framed("{\"kind\":\"done\"}"), 5s));
        EXPECT_EQ((*connection)->receiveFrame(5), "{\"kind\":\"done\"}") << c.what;
        // Both ends are closed before the error output is read, because that read lasts until the
        // client exits.
        client.closeInput();
        (*connection)->close();
        const std::string seen = client.readAllErrorOutput(10s).value_or("");
        for (const char* line : c.clientSees) EXPECT_NE(seen.find(line), std::string::npos) << c.what << ": " << seen;
        EXPECT_TRUE(ours.failures.empty()) << c.what;
    }
}

TEST(TLSConnection, OurListenerRefusesClientsWithAnotherKeyProtocolVersionOrNone) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* clientSees;  // in the client's error output, when the refusal is an alert
    };
    // The numbers are standard TLS alerts: 40 handshake failure, 47 illegal parameter, 70 protocol
    // version, 115 unknown PSK identity and 120 no application protocol. A null means that the
    // client's output is not checked. The lower-case identity spells the same UUID, yet it is
    // refused: the listener compares the identity as exact text.
    const Case cases[] = {
        {"another key", {"-psk", keyHex(kWrongKey), "-tls1_3", "-alpn", "nolt-handoff-v1"}, "SSL alert number 47"},
        {"another protocol",
         {"-psk", keyHex(kChannelKey), "-tls1_3", "-alpn", "other-protocol"},
         "SSL alert number 120"},
        {"no protocol", {"-psk", keyHex(kChannelKey), "-tls1_3"}, nullptr},
        {"TLS 1.2, another key", {"-psk", keyHex(kWrongKey), "-tls1_2", "-alpn", "nolt-handoff-v1"}, nullptr},
        {"TLS 1.2, another protocol",
         {"-psk", keyHex(kChannelKey), "-tls1_2", "-alpn", "other-protocol"},
         "SSL alert number 120"},
        {"TLS 1.2, no protocol", {"-psk", keyHex(kChannelKey), "-tls1_2"}, nullptr},
        {"TLS 1.2, another suite",
         {"-psk", keyHex(kChannelKey), "-tls1_2", "-cipher", "ECDHE-PSK-AES128-CBC-SHA256", "-alpn", "nolt-handoff-v1"},
         "SSL alert number 40"},
        {"TLS 1.2, lower-case identity",
         {"-psk", keyHex(kChannelKey), "-psk_identity", "5b7a9c10-1234-4abc-8def-0123456789ab", "-tls1_2", "-alpn",
          "nolt-handoff-v1"},
         "SSL alert number 115"},
        {"TLS 1.2, no pre-shared key", {"-tls1_2", "-alpn", "nolt-handoff-v1"}, "SSL alert number 40"},
        {"TLS 1.3, no pre-shared key", {"-tls1_3", "-alpn", "nolt-handoff-v1"}, "SSL alert number 40"},
        {"TLS 1.1",
         {"-psk", keyHex(kChannelKey), "-tls1_1", "-cipher", "PSK-AES128-CBC-SHA@SECLEVEL=0", "-alpn",
          "nolt-handoff-v1"},
         "SSL alert number 70"},
    };
    for (const Case& c : cases) {
        OurListener ours;
        auto [client, connection] = ours.acceptOpenSSLClient(c.arguments);
        ASSERT_FALSE(connection) << c.what;
        EXPECT_EQ(connection.error(), HandoffError(LocalHandoffError::notPaired)) << c.what;
        // A refused client is reported once, neither missed nor repeated. The listener is new for
        // each case, so earlier failures do not count here.
        ASSERT_EQ(ours.failures.size(), 1u) << c.what;
        client.closeInput();
        const std::string errors = client.readAllErrorOutput(10s).value_or("");
        if (c.clientSees) {
            EXPECT_NE(errors.find(c.clientSees), std::string::npos) << c.what << ": " << errors;
        }
    }
}

TEST(TLSConnection, AForgottenRecorderCannotComeBackByResumingAnEarlierSession) {
    test::TemporaryDirectory folder;
    const std::string session = (folder / "session.pem").string();
    // TLS 1.2 matters here: a resumed session reuses the earlier secret without asking for the
    // pre-shared key, so a session the listener kept would outlive the key.
    const std::vector<std::string> tls12 = {"-psk",  keyHex(kChannelKey), "-tls1_2",
                                            "-alpn", "nolt-handoff-v1",   "-quiet"};
    auto withSession = [&](const char* option) {
        std::vector<std::string> arguments = tls12;
        arguments.insert(arguments.end(), {option, session});
        return arguments;
    };
    OurListener ours;
    auto [first, connection] = ours.acceptOpenSSLClient(withSession("-sess_out"));
    ASSERT_TRUE(connection) << handoffMessage(connection.error());
    // Ends the first client completely, so that any session file it was going to write exists
    // before the check below.
    first.closeInput();
    (*connection)->close();
    (void)first.readAllErrorOutput(10s);

    // The device is forgotten. A listener that keeps no sessions gives none to resume, and
    // s_client then writes none.
    ASSERT_TRUE(ours.keys->replace({}));
    // Without a session file the client makes a full handshake instead, and that must fail too,
    // since its key is no longer held.
    auto [again, refused] =
        ours.acceptOpenSSLClient(std::filesystem::exists(session) ? withSession("-sess_in") : tls12);
    EXPECT_FALSE(refused);
    again.closeInput();
}

TEST(TLSConnection, OurListenerServesGnuTLSsClient) {
    OurListener ours;
    auto accepted = ours.accept();
    // The priority string leaves only TLS 1.3, the ECDHE-PSK key exchange and the X25519 group, so
    // the handshake cannot succeed in some other way.
    ChildProcess client =
        spawn("gnutls-cli", {"--pskusername=" + kChannelPair.text(), "--pskkey=" + keyHex(kChannelKey),
                             "--priority=NORMAL:-VERS-ALL:+VERS-TLS1.3:-KX-ALL:+ECDHE-PSK:-GROUP-ALL:+GROUP-X25519",
                             "--alpn=nolt-handoff-v1", "--port=" + std::to_string(ours.listener->port()), "127.0.0.1"});
    auto connection = accepted.get();
    ASSERT_TRUE(connection) << handoffMessage(connection.error());
    ASSERT_TRUE(client.writeInput(framed("{\"kind\":\"hello\"}"), 5s));
    EXPECT_EQ((*connection)->receiveFrame(5), "{\"kind\":\"hello\"}");
    client.closeInput();
}

TEST(TLSConnection, FramesUpTo12MiBPassAndLargerOnesAreRefused) {
    OurListener ours;
    auto [client, server] = ours.connected();

    const std::string largest(LocalTransport::maximumFrame, 'x');
    // The frame is read on another thread while it is being sent. It does not fit in the socket
    // buffers, so a send with nobody reading would run into its time-out.
    auto received = std::async(std::launch::async, [&] { return server->receiveFrame(10); });
    ASSERT_TRUE(client->sendFrame(largest, 10));
    EXPECT_EQ(received.get(), largest);

    // One byte over the limit, and an empty body, are refused before anything is sent. The stream
    // therefore stays in step, and the next frame still arrives.
    EXPECT_EQ(client->sendFrame(largest + "x", 10).error(), HandoffError(LocalHandoffError::invalidMessage));
    EXPECT_EQ(client->sendFrame("", 10).error(), HandoffError(LocalHandoffError::invalidMessage));
    ASSERT_TRUE(client->sendFrame("after", 10));
    EXPECT_EQ(server->receiveFrame(10), "after");
}

TEST(TLSConnection, FrameHeadersOutOfBoundsEndTheConnectionBeforeAnyBody) {
    // The lengths are 0 and 0x00C00001 = 12,582,913, one more than 12 MiB. The explicit size of 4
    // is needed because a literal would otherwise end at its first zero byte.
    for (const std::string& header : {std::string("\0\0\0\0", 4), std::string("\x00\xC0\x00\x01", 4)}) {
        OurListener ours;
        auto [client, connection] = ours.acceptOpenSSLClient(handoffClientArguments());
        ASSERT_TRUE(connection);
        ASSERT_TRUE(client.writeInput(header + "body", 5s));
        EXPECT_EQ((*connection)->receiveFrame(5).error(), HandoffError(LocalHandoffError::invalidMessage));
        // After a length that cannot be accepted there is no telling where the next frame begins,
        // so the connection is given up.
        EXPECT_TRUE((*connection)->closed());
        client.closeInput();
    }
}

TEST(TLSConnection, APeerThatLeavesInTheMiddleOfABodyHasDisconnected) {
    OurListener ours;
    auto [client, connection] = ours.acceptOpenSSLClient(handoffClientArguments());
    ASSERT_TRUE(connection);
    // The header promises 0x1000 = 4,096 bytes, but only 11 follow.
    ASSERT_TRUE(client.writeInput(std::string("\x00\x00\x10\x00", 4) + "only a part", 5s));
    auto reading = std::async(std::launch::async, [&] { return (*connection)->receiveFrame(10); });
    // Gives the part time to arrive, so that the reader is waiting for the rest of the body when
    // the client goes.
    std::this_thread::sleep_for(200ms);
    client.terminate(1s);
    EXPECT_EQ(reading.get().error(), HandoffError(LocalHandoffError::disconnected));
}

TEST(TLSConnection, APeerThatStopsReadingOrAnsweringRunsIntoTheTimeOut) {
    OurListener ours;
    auto [client, server] = ours.connected();

    EXPECT_EQ(client->receiveFrame(0.3).error(), HandoffError(LocalHandoffError::timeout));
    // A read that times out also closes the connection, so a later send reports disconnected and
    // not another time-out.
    EXPECT_TRUE(client->closed());
    EXPECT_EQ(client->sendFrame("late", 1).error(), HandoffError(LocalHandoffError::disconnected));

    // The server never reads: a whole frame cannot fit in the socket buffers.
    auto [writer, idle] = ours.connected();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(writer->sendFrame(std::string(LocalTransport::maximumFrame, 'y'), 0.5).error(),
              HandoffError(LocalHandoffError::timeout));
    // The limit of 0.5 seconds covers the frame as a whole; 5 seconds leaves room for a slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(TLSConnection, CloseFromAnotherThreadEndsAWaitAndTheListenerStopsOnClose) {
    OurListener ours;
    auto [client, server] = ours.connected();
    std::thread closer([&] {
        std::this_thread::sleep_for(100ms);
        client->close();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client->receiveFrame(30).error(), HandoffError(LocalHandoffError::disconnected));
    // Well under the 30 seconds the read was allowed, so it was the close that ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    closer.join();

    auto waiting = ours.accept();
    // The other thread may not have reached next() yet; closing before or during the wait has to
    // give the same error.
    ours.listener->close();
    EXPECT_EQ(waiting.get().error(), HandoffError(LocalHandoffError::disconnected));
}

TEST(TLSConnection, AClientThatSaysNothingIsDroppedAfterTheHandshakeTimeOut) {
    OurListener ours;
    auto accepted = ours.accept(0.3);
    auto context = TLSContext::client(kChannelPair, kChannelKey);
    ASSERT_TRUE(context);
    // A TCP connection that never starts TLS.
    auto silent = TLSConnection::connect(*context, {"127.0.0.1", ours.listener->port(), std::nullopt}, 5);
    ASSERT_TRUE(silent);
    EXPECT_EQ(accepted.get().error(), HandoffError(LocalHandoffError::timeout));
    // The client never sent an identity, so the failure is noted without one.
    EXPECT_EQ(ours.failures, std::vector<std::optional<UUID>>{std::nullopt});
}

TEST(TLSConnection, ARouteWithAnInterfaceUsesThatInterfaceOnly) {
    OurListener ours;
    auto context = TLSContext::client(kChannelPair, kChannelKey);
    ASSERT_TRUE(context);
    auto accepted = ours.accept();
    // "lo" is the name of Linux's loopback interface.
    auto overLoopback = TLSConnection::connect(*context, {"127.0.0.1", ours.listener->port(), "lo"}, 5);
    ASSERT_TRUE(overLoopback) << handoffMessage(overLoopback.error());
    EXPECT_TRUE((*overLoopback)->handshake(5));
    EXPECT_TRUE(accepted.get());
    const auto nowhere = TLSConnection::connect(*context, {"127.0.0.1", ours.listener->port(), "nolt-none0"}, 5);
    ASSERT_FALSE(nowhere);
    // An interface that does not exist is an error in its own right. The connection must not fall
    // back to another route, although the address could be reached without one.
    EXPECT_EQ(nowhere.error(), HandoffError(NetworkError{"bind to interface", ENODEV}));
}

TEST(TLSConnection, ContextsNeedExactly32ByteKeysAndListenerKeysChangeLive) {
    EXPECT_EQ(TLSContext::client(kChannelPair, std::vector<std::uint8_t>(31, 1)).error(),
              HandoffError(LocalHandoffError::notPaired));
    EXPECT_EQ(TLSContext::client(kChannelPair, {}).error(), HandoffError(LocalHandoffError::notPaired));
    ListenerKeys keys;
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(keys.replace({{kChannelPair, kChannelKey}, {UUID::random(), std::vector<std::uint8_t>(31, 1)}}).error(),
              HandoffError(LocalHandoffError::notPaired));
    // One key of 31 bytes refuses the whole replacement, so the valid entry beside it is not kept
    // either.
    EXPECT_TRUE(keys.empty());

    OurListener ours;
    auto first = ours.accept();
    auto refused = connectTo(ours.listener->port(), kWrongKey);
    EXPECT_EQ(refused.error(), HandoffError(LocalHandoffError::notPaired));
    // Waits for the first handshake to end before the keys change, so that it was judged by the
    // old key.
    EXPECT_FALSE(first.get());
    // The pair id stays and only its key changes. The same listener must accept the new key on its
    // next connection, without being rebuilt.
    ASSERT_TRUE(ours.keys->replace({{kChannelPair, kWrongKey}}));
    auto second = ours.accept();
    EXPECT_TRUE(connectTo(ours.listener->port(), kWrongKey));
    EXPECT_TRUE(second.get());
    EXPECT_EQ(LocalTransport::serviceName(kChannelPair), "Nolt-5B7A9C10-1234-4ABC-8DEF-0123456789AB");
}

}  // namespace
}  // namespace nolt

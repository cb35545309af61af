// A one-hour capture's audio (360 segments of 80 kB, 28.8 MB) delivered over a loopback local
// handoff channel, each segment as a `segment` message (Base64 in JSON, one frame) that the
// receiver decodes, next to `openssl s_server` and `s_client` piping the same 28.8 MB raw with
// the same TLS settings (TLS 1.3, external PSK, X25519, TLS_AES_128_GCM_SHA256, ALPN). Both
// sides start from a listening server: the timed part is the connection, the handshake and
// every byte arriving.
#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "core/base/Hex.h"
#include "core/process/ChildProcess.h"
#include "handoff/LocalListener.h"
#include "handoff/LocalMessage.h"
#include "support/DeterministicSequence.h"

namespace {

using namespace nolt;
using namespace std::chrono_literals;

// Moves the same deterministic noise over loopback TLS in two ways and compares the times.
// channelDelivery does it inside this process, one thread receiving while the loop's own thread
// sends; opensslPipe does it through two child processes joined by pipes. Both use one fixed pair
// identity and key, and both take their own clock readings, so listening is already set up when
// the timed part begins.
constexpr int kSegments = 360;
constexpr std::size_t kSegmentBytes = 80'000;

const UUID kBenchPair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");
// Both ends must hold the same 32 bytes under the same identity: the listener and client take them
// as they are, openssl takes them as hex text.
const std::vector<std::uint8_t> kBenchKey(32, 0x42);

// Compressed audio looks random: deterministic noise stands in for it.
const std::vector<std::vector<std::uint8_t>>& segments() {
    // Built on the first call and kept for the process, so both benchmarks send identical bytes:
    // 360 × 80,000 = 28,800,000.
    static const std::vector<std::vector<std::uint8_t>> made = [] {
        bench::DeterministicSequence random;
        std::vector<std::vector<std::uint8_t>> all(kSegments, std::vector<std::uint8_t>(kSegmentBytes));
        for (auto& segment : all) {
            for (auto& byte : segment) byte = static_cast<std::uint8_t>(random.next());
        }
        return all;
    }();
    return made;
}

void channelDelivery(benchmark::State& state) {
    auto keys = std::make_shared<ListenerKeys>();
    (void)keys->replace({{kBenchPair, kBenchKey}});
    // One listener serves all iterations; each iteration takes one new connection from it.
    auto listener = LocalListener::listen(TLSContext::server(keys), "127.0.0.1").value();
    const TLSContext client = TLSContext::client(kBenchPair, kBenchKey).value();
    const UUID capture = UUID::random();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        // The receiver needs its own thread: 28.8 MB is far more than socket buffers usually hold,
        // so sending everything before reading would stall. A throwing value() in here is kept by
        // the future and rethrown by received.get().
        auto received = std::async(std::launch::async, [&] {
            auto connection = listener->next(10).value();
            std::size_t bytes = 0;
            for (int at = 0; at < kSegments; ++at)
                bytes += LocalMessage::decode(connection->receiveFrame(10).value())->data->size();
            return bytes;
        });
        auto sender = TLSConnection::connect(client, {"127.0.0.1", listener->port(), std::nullopt}, 10).value();
        if (!sender->handshake(10)) state.SkipWithError("handshake failed");
        for (int at = 0; at < kSegments; ++at) {
            LocalMessage segment(LocalMessage::Kind::segment);
            segment.captureID = capture;
            // Every message carries the same name, which does no harm because the receiver only
            // adds up sizes.
            segment.names = std::vector<std::string>{"0001.aac"};
            segment.data = segments()[static_cast<std::size_t>(at)];
            if (!sender->sendFrame(*segment.encoded(), 10)) state.SkipWithError("send failed");
        }
        // get() waits until the last frame is decoded, so the clock read below covers arrival and
        // not just sending. The sum counts decoded bytes, not the longer Base64 text.
        if (received.get() != kSegments * kSegmentBytes) state.SkipWithError("bytes missing");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSegments * kSegmentBytes);
}

void opensslPipe(benchmark::State& state) {
    std::string payload;
    payload.reserve(kSegments * kSegmentBytes);
    for (const auto& segment : segments()) payload.append(segment.begin(), segment.end());
    const std::string key = Hex::lowerCase(kBenchKey);
    for (auto _ : state) {
        // Port 0 lets the system pick a free port, and -naccept 1 makes the server exit after one
        // connection, which ends the output read below.
        auto server = ChildProcess::spawn(
            {.program = "openssl",
             .arguments = {"s_server", "-accept", "127.0.0.1:0", "-nocert", "-naccept", "1", "-psk", key,
                           "-psk_identity", kBenchPair.text(), "-tls1_3", "-ciphersuites", "TLS_AES_128_GCM_SHA256",
                           "-groups", "X25519", "-alpn", "nolt-handoff-v1"},
             .captureErrorOutput = false});
        std::string port;
        for (;;) {
            auto line = server->readOutputLine(10s);
            if (!line || !*line) break;
            if ((*line)->starts_with("ACCEPT ")) {
                port = (*line)->substr((*line)->rfind(':') + 1);
                break;
            }
        }
        const auto started = std::chrono::steady_clock::now();
        // The start of the s_client process falls inside the timed part.
        auto client = ChildProcess::spawn(
            {.program = "openssl",
             .arguments = {"s_client", "-nocommands", "-connect", "127.0.0.1:" + port, "-psk", key, "-psk_identity",
                           kBenchPair.text(), "-tls1_3", "-ciphersuites", "TLS_AES_128_GCM_SHA256", "-groups", "X25519",
                           "-alpn", "nolt-handoff-v1"},
             .captureErrorOutput = false});
        // Writing runs beside the reading of the server's output; done one after the other, full
        // pipes would block both children. Closing the input tells s_client to end the connection.
        auto writer = std::async(std::launch::async, [&] {
            (void)client->writeInput(payload, 60s);
            client->closeInput();
        });
        const std::string got = server->readAllOutput(60s).value_or("");
        writer.get();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // s_server writes what it received among its own status lines.
        if (got.size() < payload.size()) state.SkipWithError("s_server did not receive every byte");
        (void)client->readAllOutput(10s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSegments * kSegmentBytes);
}

}  // namespace

// Manual time makes the library use the values given to SetIterationTime instead of timing the
// whole loop body.
BENCHMARK(channelDelivery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(opensslPipe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

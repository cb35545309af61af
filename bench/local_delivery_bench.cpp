// A one-hour capture's audio (360 segments of 80 kB, 28.8 MB) delivered over loopback through
// the local handoff as the app does it: the recorder opens a channel to the computer's
// listener, authenticates and sends (LocalCaptureClient::send), the computer admits it and
// serves the delivery into a LocalCaptureReceiver, which stores every file durably and
// publishes the bundle; the time runs from the connection to the recorder holding the receipt.
// The reference is `openssl s_server` and `s_client` piping the same 28.8 MB from a file over
// loopback with the same TLS settings (TLS 1.3, external PSK, X25519, TLS_AES_128_GCM_SHA256,
// ALPN nolt-handoff-v1). Its time runs from the handshake s_server reports to its output
// closing after the last byte, when it ends (process start left out); the time from starting
// s_client is shown beside it.
// Target: Nolt's median at most 1.2× the reference's. The same delivery into a receiver on
// tmpfs, where a flush costs nothing, is shown as a figure: it tells the disk's share.
// Each side runs in its own thread on its own loop, as the two devices would; the pair runs
// interleaved in random order.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/base/Hex.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "handoff/CaptureBundle.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/LocalCaptureReceiver.h"
#include "handoff/LocalChannel.h"
#include "handoff/LocalListener.h"
#include "support/DeterministicSequence.h"
#include "support/FixtureFolder.h"
#include "support/RecorderDelivery.h"
#include "support/Summary.h"
#include "support/Timing.h"

namespace {

using namespace nolt;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Result = std::expected<void, HandoffError>;

constexpr int kSegments = 360;
constexpr std::size_t kSegmentBytes = 80'000;
constexpr int kRepetitions = 7;
constexpr double kTargetRatio = 1.2;
constexpr double kTimeout = 30;

const UUID kBenchPair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");
const std::vector<std::uint8_t> kBenchKey(32, 0x42);

struct Capture {
    CaptureBundle bundle;
    LocalCaptureManifest manifest;
    // The segments one after another, which s_client reads as its input.
    fs::path payload;
    std::string payloadBytes;
};

// Compressed audio looks random: deterministic noise stands in for it.
const Capture& hourCapture() {
    static const Capture capture = [] {
        static PosixFileSystem files;
        const fs::path folder = bench::fixtureFolder("local-delivery") / "recorder";
        fs::remove_all(folder);
        const CaptureSidecar sidecar =
            CaptureSidecar::make(UUID::random(), CaptureSidecar::DeviceKind::iphone, "Bench iPhone", "1.0",
                                 Timestamp(800'000'000), "Europe/Berlin", CaptureSidecar::AudioDescription::adtsMono());
        CaptureBundle bundle = *CaptureBundle::create(folder, sidecar, files);
        bench::DeterministicSequence sequence;
        std::string all;
        all.reserve(kSegments * kSegmentBytes);
        for (int i = 0; i < kSegments; ++i) {
            std::string bytes(kSegmentBytes, '\0');
            for (char& c : bytes) c = static_cast<char>(sequence.next() & 0xFF);
            std::ofstream(bundle.segmentsDirectory() / CaptureBundle::segmentFileName(i + 1), std::ios::binary)
                << bytes;
            all += bytes;
        }
        CaptureSidecar finished = *bundle.readSidecar();
        finished.endedAt = Timestamp(800'003'600);
        if (!bundle.writeSidecar(finished)) std::abort();
        const fs::path payload = bench::fixtureFolder("local-delivery") / "payload.bin";
        std::ofstream(payload, std::ios::binary | std::ios::trunc) << all;
        LocalCaptureManifest manifest = *LocalCaptureManifest::make(bundle);
        return Capture{std::move(bundle), std::move(manifest), payload, std::move(all)};
    }();
    return capture;
}

Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> keyFor(UUID asked) {
    if (asked != kBenchPair) co_return std::optional<std::vector<std::uint8_t>>();
    co_return std::optional<std::vector<std::uint8_t>>(kBenchKey);
}

// The computer's side as its devices center runs it: admit, serve, a refusal on failure.
Task<Result> computerSide(LocalChannel& channel, std::optional<UUID> presented, LocalCaptureReceiver& receiver) {
    auto admitted =
        co_await LocalCaptureClient::admit(channel, presented, std::nullopt, [](UUID id) { return keyFor(id); });
    if (!admitted) {
        co_await LocalCaptureClient::refuse(channel, admitted.error());
        co_return std::unexpected(admitted.error());
    }
    Result served = co_await LocalCaptureClient::serve(channel, receiver);
    if (!served) {
        co_await LocalCaptureClient::refuse(channel, served.error());
    }
    channel.close();
    co_return served;
}

// One delivery into a fresh receiver under `root`: the milliseconds from the connection to the
// receipt, or none when it failed.
std::optional<double> deliver(const Capture& capture, LocalListener& listener, const fs::path& root) {
    fs::remove_all(root);
    ::sync();
    PosixFileSystem files;
    SystemClock clock;
    auto receiver = LocalCaptureReceiver::make(files, root, clock);
    if (!receiver) return std::nullopt;

    const bench::SteadyClock::time_point start = bench::SteadyClock::now();
    auto computer = std::async(std::launch::async, [&]() -> std::optional<Result> {
        auto connection = listener.next(kTimeout);
        if (!connection) return std::unexpected(connection.error());
        const std::optional<UUID> presented = (*connection)->presentedIdentity();
        LocalChannel channel(std::move(*connection), kTimeout);
        return bench::runToEnd(computerSide(channel, presented, **receiver));
    });
    auto channel =
        LocalChannel::outgoing({"127.0.0.1", listener.port(), std::nullopt}, kBenchPair, kBenchKey, kTimeout);
    if (!channel) return std::nullopt;
    auto receipt =
        bench::runToEnd(bench::recorderSends(**channel, kBenchPair, kBenchKey, capture.bundle, capture.manifest));
    const double elapsed = bench::milliseconds(start);
    const std::optional<Result> served = computer.get();
    if (!receipt || !*receipt || !served || !*served) return std::nullopt;
    // Every segment published, as the receipt says.
    const auto ready = (*receiver)->readyCaptureIDs();
    if (ready != std::vector<UUID>{capture.manifest.captureID}) return std::nullopt;
    return elapsed;
}

std::vector<std::string> tlsArguments() {
    return {"-psk",           Hex::lowerCase(kBenchKey), "-psk_identity", kBenchPair.text(), "-tls1_3",
            "-ciphersuites",  "TLS_AES_128_GCM_SHA256",  "-groups",       "X25519",          "-alpn",
            "nolt-handoff-v1"};
}

struct PipeTimes {
    double fromHandshake = 0;
    double fromStart = 0;
};

// s_server waiting for one connection (its standard input stays open: at its end s_server
// would drop the connection before reading a byte), then s_client sending the payload file
// (-nocommands, so a line of the binary payload is never taken for a command; at the file's
// end it closes, and s_server, with -naccept 1, ends). s_server prints its handshake report
// ending in the renegotiation line, then every byte it received, then its closing report.
std::optional<PipeTimes> opensslPipe(const Capture& capture) {
    std::vector<std::string> serverArguments = {"s_server", "-accept", "127.0.0.1:0", "-nocert", "-naccept", "1"};
    for (std::string& argument : tlsArguments()) serverArguments.push_back(std::move(argument));
    auto server =
        ChildProcess::spawn({.program = "openssl", .arguments = serverArguments, .captureErrorOutput = false});
    if (!server) return std::nullopt;
    std::string port;
    while (port.empty()) {
        auto line = server->readOutputLine(10s);
        if (!line || !*line) return std::nullopt;
        if ((*line)->starts_with("ACCEPT ")) port = (*line)->substr((*line)->rfind(':') + 1);
    }
    std::string command = "exec openssl s_client -nocommands -connect 127.0.0.1:" + port;
    for (const std::string& argument : tlsArguments()) command += " " + argument;
    command += " < \"$0\" > /dev/null 2>&1";

    const bench::SteadyClock::time_point started = bench::SteadyClock::now();
    auto client = ChildProcess::spawn(
        {.program = "sh", .arguments = {"-c", command, capture.payload.string()}, .captureErrorOutput = false});
    if (!client) return std::nullopt;
    std::optional<bench::SteadyClock::time_point> shaken;
    while (!shaken) {
        auto line = server->readOutputLine(10s);
        if (!line || !*line) return std::nullopt;
        if ((*line)->starts_with("Secure Renegotiation")) shaken = bench::SteadyClock::now();
    }
    const std::string received = server->readAllOutput(60s).value_or("");
    const bench::SteadyClock::time_point end = bench::SteadyClock::now();
    auto status = client->wait(10s);
    if (!status || !status->succeeded()) return std::nullopt;
    if (received.size() < capture.payloadBytes.size() ||
        received.compare(0, capture.payloadBytes.size(), capture.payloadBytes) != 0) {
        return std::nullopt;
    }
    auto ms = [end](bench::SteadyClock::time_point from) {
        return std::chrono::duration<double, std::milli>(end - from).count();
    };
    return PipeTimes{ms(*shaken), ms(started)};
}

void BM_DeliverAnHourCaptureAgainstOpenSSLPipe(benchmark::State& state) {
    const Capture& capture = hourCapture();
    auto keys = std::make_shared<ListenerKeys>();
    (void)keys->replace({{kBenchPair, kBenchKey}});
    auto listener = LocalListener::listen(TLSContext::server(keys), "127.0.0.1").value();
    const fs::path disk = bench::fixtureFolder("local-delivery") / "inbox";
    const fs::path memory = fs::path("/dev/shm") / ("nolt-local-delivery-" + std::to_string(::getpid()));
    const std::string measure = "Delivering an hour capture (28.8 MB) over loopback vs openssl s_server/s_client pipe";
    for (auto _ : state) {
        bench::PairRuns runs;
        bench::Runs fromStart;
        bench::Runs onTmpfs;
        std::mt19937 random(std::random_device{}());
        for (int repetition = 0; repetition < kRepetitions && runs.succeeded; ++repetition) {
            auto ours = [&] {
                const std::optional<double> ms = deliver(capture, *listener, disk);
                if (ms) runs.nolt.milliseconds.push_back(*ms);
                return ms.has_value();
            };
            auto reference = [&] {
                ::sync();
                const std::optional<PipeTimes> times = opensslPipe(capture);
                if (times) {
                    runs.reference.milliseconds.push_back(times->fromHandshake);
                    fromStart.milliseconds.push_back(times->fromStart);
                }
                return times.has_value();
            };
            auto inMemory = [&] {
                const std::optional<double> ms = deliver(capture, *listener, memory);
                if (ms) onTmpfs.milliseconds.push_back(*ms);
                return ms.has_value();
            };
            std::vector<std::function<bool()>> sides = {ours, reference, inMemory};
            std::shuffle(sides.begin(), sides.end(), random);
            for (const auto& side : sides) runs.succeeded = runs.succeeded && side();
        }
        fs::remove_all(memory);
        bench::reportPair(state, measure, runs, kTargetRatio);
        if (!runs.succeeded) return;
        state.counters["reference_from_start_p50_ms"] = fromStart.median();
        state.counters["nolt_tmpfs_p50_ms"] = onTmpfs.median();
        char text[160];
        std::snprintf(text, sizeof text, "p50 %s; %.2f× the pipe timed from starting s_client (p50 %s)",
                      bench::figure(runs.nolt.median(), "ms").c_str(), runs.nolt.median() / fromStart.median(),
                      bench::figure(fromStart.median(), "ms").c_str());
        bench::summaryFigure("The same delivery against the pipe with its process start", text);
        std::snprintf(text, sizeof text, "p50 %s, %.2f× the pipe (receiver on tmpfs, no disk flush)",
                      bench::figure(onTmpfs.median(), "ms").c_str(), onTmpfs.median() / runs.reference.median());
        bench::summaryFigure("The same delivery into a receiver on tmpfs", text);
        std::printf(
            "Nolt %.0f ms, pipe %.0f ms from its handshake (%.0f ms from starting s_client): %.2f×, target "
            "%.1f×: %s; into tmpfs %.0f ms (%.2f×)\n",
            runs.nolt.median(), runs.reference.median(), fromStart.median(), runs.medianRatio(), kTargetRatio,
            runs.medianRatio() <= kTargetRatio ? "met" : "MISSED", onTmpfs.median(),
            onTmpfs.median() / runs.reference.median());
    }
}
BENCHMARK(BM_DeliverAnHourCaptureAgainstOpenSSLPipe)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

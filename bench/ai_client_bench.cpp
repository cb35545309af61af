// The AI client's costs against a loopback server that answers at once: the client's own time
// per writing request (the transport, JSON building and reading included; target p95 under
// 2 ms), and the peak memory of uploading a 24 MB recording (target: under 8 MB above idle,
// since the form is streamed from the file). The upload's server runs in a child process, so
// the body it receives does not count against the client's memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ai/AIClient.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/ResidentPeak.h"
#include "support/Summary.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

class QuietMirror final : public DiagnosticMirror {
public:
    void send(DiagnosticCategory, DiagnosticLevel, std::string_view) override {}
};

class OneKey final : public KeyStore {
public:
    Task<std::expected<std::string, KeyStoreError>> read(std::string, std::string) override { co_return "sk-bench"; }
    Task<std::expected<void, KeyStoreError>> write(std::string, std::string, std::string, std::string) override {
        co_return std::expected<void, KeyStoreError>{};
    }
    Task<std::expected<std::vector<std::string>, KeyStoreError>> list(std::string) override {
        co_return std::vector<std::string>{};
    }
    Task<std::expected<void, KeyStoreError>> remove(std::string, std::string) override {
        co_return std::expected<void, KeyStoreError>{};
    }
};

// The client with everything it stands on, pointed at `openAIBase`.
struct Client {
    explicit Client(std::string openAIBase) {
        AIClient::Options options;
        options.endpoints.openAI = std::move(openAIBase);
        client.emplace(transport, keyStore, files, log, options);
    }
    ManualLoop loop;
    PosixFileSystem files;
    CurlHTTPTransport transport{files};
    OneKey keys;
    ProviderKeyStore keyStore{keys};
    ManualClock clock{Timestamp(800'000'000)};
    QuietMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    std::optional<AIClient> client;
};

void BM_WritingRequestOverLoopback(benchmark::State& state) {
    test::LoopbackHTTPServer server;
    server.route(
        "POST", "/v1/chat/completions",
        test::HTTPReplies::json(
            200, R"({"choices":[{"message":{"content":"Notes"}}],"usage":{"prompt_tokens":9,"completion_tokens":2}})"));
    Client bench(server.url("/v1"));
    const std::string transcript(20'000, 'w');
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = test::finishTask(
            bench.loop,
            bench.client->complete("Write notes.", transcript, ModelChoice(AIProvider::openAI, "gpt-4.1-mini")));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!result) state.SkipWithError(result.error().message().c_str());
    }
    std::ranges::sort(milliseconds);
    const double p95 = milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 95 / 100)];
    state.counters["p95_ms"] = p95;
    bench::summaryBound("AI client's own time per writing request over loopback p95", p95, 2, "ms");
}
BENCHMARK(BM_WritingRequestOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(500);

// A loopback server in a child process, made before any thread of this one: its port comes
// back through a pipe, and it serves until it is killed.
struct ServerProcess {
    ServerProcess() {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            test::LoopbackHTTPServer server;
            server.route("POST", "/v1/audio/transcriptions", test::HTTPReplies::json(200, R"({"text":"ok"})"));
            const std::uint16_t served = server.port();
            (void)!::write(pipeEnds[1], &served, sizeof served);
            ::pause();
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        (void)!::read(pipeEnds[0], &port, sizeof port);
        ::close(pipeEnds[0]);
    }
    ~ServerProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    std::uint16_t port = 0;
};

void BM_UploadPeakMemoryAboveIdle(benchmark::State& state) {
    ServerProcess server;
    test::TemporaryDirectory folder;
    const auto file = folder / "meeting.m4a";
    {
        std::string block(1'000'000, '\0');
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 13);
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 24; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    Client bench("http://127.0.0.1:" + std::to_string(server.port) + "/v1");
    // One request first, so that connections, TLS-free curl state and the loop are warm.
    (void)test::finishTask(bench.loop, bench.client->transcribe(file, ModelChoice(AIProvider::openAI, "m"),
                                                                TranscriptionLanguage::automatic(), {}));
    double aboveIdleMB = 0;
    for (auto _ : state) {
        bench::resetResidentPeak();
        const std::int64_t idle = bench::residentStatus("VmRSS:");
        auto result = test::finishTask(bench.loop, bench.client->transcribe(file, ModelChoice(AIProvider::openAI, "m"),
                                                                            TranscriptionLanguage::automatic(), {}));
        if (!result) state.SkipWithError(result.error().message().c_str());
        aboveIdleMB = std::max(aboveIdleMB, double(bench::residentStatus("VmHWM:") - idle) / (1024.0 * 1024.0));
    }
    state.counters["peak_MB_above_idle"] = aboveIdleMB;
    bench::summaryBound("AI client's peak memory above idle uploading a 24 MB recording", aboveIdleMB, 8, "MB");
}
BENCHMARK(BM_UploadPeakMemoryAboveIdle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace nolt

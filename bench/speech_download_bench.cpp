// Model download throughput from the loopback server: ModelDownloader (libcurl transport,
// SHA-256 while the body lands, sync and rename) against the curl program fetching the same
// 256 MB resource into a file. Target: the downloader within 1.1x of curl's time. Counters
// give MB/s; compare the two benchmarks' wall times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/speech/ModelDownloader.h"
#include "core/async/ManualLoop.h"
#include "core/base/SHA256.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

constexpr std::size_t kBytes = 256 * 1024 * 1024;

struct Served {
    Served() : bytes(kBytes, '\0') {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + i / 4093) & 0xFF);
        digest = SHA256::hexDigest(bytes);
        server.route("GET", "/model.gguf", test::HTTPReplies::resource(bytes));
    }
    std::string bytes;
    std::string digest;
    test::LoopbackHTTPServer server;
};

Served& served() {
    static Served instance;
    return instance;
}

void setRate(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

void BM_ModelDownloader(benchmark::State& state) {
    Served& source = served();
    PosixFileSystem files;
    CurlHTTPTransport transport(files);
    ManualLoop loop;
    for (auto _ : state) {
        test::TemporaryDirectory library;
        LocalModelStore store(files, library.path());
        ModelDownloader downloader(store, transport, loop.clock(), [] { return std::optional<std::int64_t>(); });
        const GGUFFile file{source.server.url("/model.gguf"), source.digest, static_cast<std::int64_t>(kBytes), "model.gguf"};
        auto outcome = test::finishTask(loop, downloader.download(file, {}), 600);
        if (!outcome) state.SkipWithError(outcome.error().message().c_str());
    }
    setRate(state);
}
BENCHMARK(BM_ModelDownloader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The transport alone into a file: what the downloader adds (hashing, sync, rename) is the
// difference to BM_ModelDownloader.
void BM_TransportDownload(benchmark::State& state) {
    Served& source = served();
    PosixFileSystem files;
    CurlHTTPTransport transport(files);
    ManualLoop loop;
    for (auto _ : state) {
        test::TemporaryDirectory folder;
        HTTPRequest request;
        request.url = source.server.url("/model.gguf");
        auto result = test::finishTask(loop, transport.download(request, folder / "model.gguf", 0, {}), 600);
        if (!result) state.SkipWithError(result.error().message().c_str());
    }
    setRate(state);
}
BENCHMARK(BM_TransportDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlProgram(benchmark::State& state) {
    Served& source = served();
    for (auto _ : state) {
        test::TemporaryDirectory folder;
        auto child = ChildProcess::spawn({.program = "curl",
                                          .arguments = {"-s", "-f", "-o", (folder / "model.gguf").string(),
                                                        source.server.url("/model.gguf")},
                                          .captureErrorOutput = false});
        if (!child) {
            state.SkipWithError("curl did not start");
            return;
        }
        auto ended = child->wait(std::chrono::minutes(2));
        if (!ended || !ended->succeeded()) state.SkipWithError("curl failed");
    }
    setRate(state);
}
BENCHMARK(BM_CurlProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace nolt

// Model download throughput from the loopback model host (tests/e2e/model-host.py, serving a
// 1 GiB file from disk in a process of its own): ModelDownloader (libcurl transport, SHA-256
// while the body lands, sync and rename) against the curl program fetching the same file into a
// file. Targets: the downloader's median within 1.1x of curl's with the file synced (as the
// downloader syncs it), the two timed as a pair in random interleaved order; and its peak memory
// flat (this process's peak resident size grows by no more than a few buffers over the
// downloads, whatever the file's size). Counters give MB/s and that growth. The served file
// lives in a temporary folder removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/speech/ModelDownloader.h"
#include "core/async/ManualLoop.h"
#include "core/base/SHA256.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/Summary.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

constexpr std::size_t kBytes = std::size_t{1} << 30;
constexpr std::size_t kBlock = std::size_t{1} << 20;

// The process's peak resident size so far (VmHWM), in bytes.
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

struct Served {
    Served() {
        SHA256 hash;
        std::string block(kBlock, '\0');
        std::ofstream out(folder / "model.gguf", std::ios::binary);
        for (std::size_t at = 0; at < kBytes; at += kBlock) {
            for (std::size_t i = 0; i < kBlock; ++i)
                block[i] = static_cast<char>(((at + i) * 31 + (at + i) / 4093) & 0xFF);
            hash.update(block);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        out.close();
        digest = SHA256::hex(hash.finish());
        auto started = ChildProcess::spawn(
            {.program = "/usr/bin/python3",
             .arguments = {NOLT_MODEL_HOST, "/dev/null", "bench/model/model.gguf=" + (folder / "model.gguf").string()},
             .captureErrorOutput = false});
        if (!started) return;
        host.emplace(std::move(*started));
        auto port = host->readOutputLine(std::chrono::seconds(60));
        if (port && *port) url = "http://127.0.0.1:" + **port + "/bench/model/resolve/main/model.gguf";
    }
    ~Served() {
        if (host) host->terminate(std::chrono::seconds(2));
    }
    test::TemporaryDirectory folder;
    std::string digest;
    std::optional<ChildProcess> host;
    std::string url;
};

Served& served() {
    static Served instance;
    return instance;
}

void setRate(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

// One download through ModelDownloader into a model store in `library`: empty, or why it failed.
std::string downloaded(const Served& source, PosixFileSystem& files, CurlHTTPTransport& transport, ManualLoop& loop,
                       const std::filesystem::path& library) {
    LocalModelStore store(files, library);
    ModelDownloader downloader(store, transport, loop.clock(), [] { return std::optional<std::int64_t>(); });
    const GGUFFile file{source.url, source.digest, static_cast<std::int64_t>(kBytes), "model.gguf"};
    auto outcome = test::finishTask(loop, downloader.download(file, {}), 600);
    return outcome ? std::string() : outcome.error().message();
}

// The curl program's download into `target`, then, when `synced`, the file synced to disk:
// empty, or why it failed.
std::string curlDownload(const Served& source, const std::filesystem::path& target, bool synced) {
    auto child = ChildProcess::spawn(
        {.program = "curl", .arguments = {"-s", "-f", "-o", target.string(), source.url}, .captureErrorOutput = false});
    if (!child) return "curl did not start";
    auto ended = child->wait(std::chrono::minutes(2));
    if (!ended || !ended->succeeded()) return "curl failed";
    if (!synced) return {};
    const int descriptor = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0) ::close(descriptor);
    return flushed ? std::string() : "the file could not be synced";
}

void BM_ModelDownloader(benchmark::State& state) {
    Served& source = served();
    PosixFileSystem files;
    CurlHTTPTransport transport(files);
    ManualLoop loop;
    const double peakBefore = peakResidentBytes();
    for (auto _ : state) {
        test::TemporaryDirectory library;
        if (std::string failure = downloaded(source, files, transport, loop, library.path()); !failure.empty()) {
            state.SkipWithError(failure.c_str());
        }
    }
    setRate(state);
    state.counters["peak_growth_MiB"] = (peakResidentBytes() - peakBefore) / (1024 * 1024);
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
        request.url = source.url;
        auto result = test::finishTask(loop, transport.download(request, folder / "model.gguf", 0, {}), 600);
        if (!result) state.SkipWithError(result.error().message().c_str());
    }
    setRate(state);
}
BENCHMARK(BM_TransportDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Argument 1: curl, then the file synced to disk, as the downloader syncs before the rename; the
// downloader writes the file out while it lands, which curl's own time (argument 0) leaves to
// the system after curl has ended.
void BM_CurlProgram(benchmark::State& state) {
    Served& source = served();
    const bool synced = state.range(0) == 1;
    for (auto _ : state) {
        test::TemporaryDirectory folder;
        if (std::string failure = curlDownload(source, folder / "model.gguf", synced); !failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    setRate(state);
}
BENCHMARK(BM_CurlProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The downloader against curl + fsync as a pair in random interleaved order. Each run downloads
// into a fresh folder made untimed before it; the one before, with its 1 GiB file, is removed
// then too.
void BM_DownloaderAgainstCurl(benchmark::State& state) {
    Served& source = served();
    PosixFileSystem files;
    CurlHTTPTransport transport(files);
    ManualLoop loop;
    std::optional<test::TemporaryDirectory> folder;
    auto throughDownloader = [&] { return downloaded(source, files, transport, loop, folder->path()).empty(); };
    auto throughCurl = [&] { return curlDownload(source, *folder / "model.gguf", true).empty(); };
    auto fresh = [&] {
        folder.reset();
        folder.emplace();
        return true;
    };
    for (auto _ : state) {
        bench::reportPair(state, "Model download of 1 GiB from loopback vs curl + fsync",
                          bench::timePair(5, throughDownloader, throughCurl, fresh), 1.1);
    }
}
BENCHMARK(BM_DownloaderAgainstCurl)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace nolt

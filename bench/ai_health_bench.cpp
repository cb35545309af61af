// The AI health probe with every local check, each against the real thing: the speech model
// file in a models folder, the built-in writer (nolt-llm beside it and its downloaded models),
// the Ollama service (a loopback peer answering its version and model list), the subscription
// tool's sign-in (a `claude` program that answers as Claude Code does) and free disk space. One
// iteration gathers the facts for each writer the check can look at. Target: p95 under 300 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "app/aisetup/AIHealthProbe.h"
#include "app/ai/SubscriptionClient.h"
#include "app/ai/SubscriptionStatus.h"
#include "app/speech/HardwareProfile.h"
#include "app/speech/ModelRecommendations.h"
#include "app/writers/EmbeddedLlamaRuntime.h"
#include "app/writers/OllamaClient.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/Summary.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt {
namespace {

// The probe's view of this bench's engines: the same questions the app's sources ask of its own.
class BenchSources final : public AIHealthProbe::Sources {
public:
    // All but the models path is held by reference, so the file system, both runtimes and the tool
    // client must outlive this object. BM_HealthProbe declares it after them, so it is destroyed
    // first.
    BenchSources(FileSystem& files, std::filesystem::path models, OllamaWriterRuntime& ollama,
                 EmbeddedLlamaRuntime& builtIn, SubscriptionClient& tools)
        : files_(files), models_(std::move(models)), ollama_(ollama), builtIn_(builtIn), tools_(tools) {}

    // The chosen model is ignored: the answer is whether ggml-base.bin exists in the models
    // folder. That is why the "v3" choice made in BM_HealthProbe still finds a speech model.
    bool speechModelPresent(const ModelChoice&) const override { return files_.exists(models_ / "ggml-base.bin"); }
    Task<LocalRuntimeStatus> ollamaStatus() override { return ollama_.status(); }
    bool embeddedAvailable() const override { return builtIn_.isAvailable(); }
    std::set<std::string> embeddedModels() const override {
        // The list is kept in a named vector because begin and end must come from the same
        // container; two separate calls would give iterators into two different temporaries.
        const std::vector<std::string> downloaded = builtIn_.downloadedModels();
        return {downloaded.begin(), downloaded.end()};
    }
    // Whatever provider is asked about, the Claude product is checked, with the tool at
    // `toolPath`.
    Task<SubscriptionState> subscription(AIProvider, std::string toolPath) override {
        return SubscriptionStatusMapper::check(tools_, SubscriptionProduct::claude(), std::move(toolPath));
    }
    // Nothing is cached here: each call reads the hardware profile anew, so its cost falls into
    // every probe that asks for free space.
    std::optional<double> freeDiskGB() const override { return HardwareProfile::current(files_).freeDiskGB; }

private:
    FileSystem& files_;
    std::filesystem::path models_;
    OllamaWriterRuntime& ollama_;
    EmbeddedLlamaRuntime& builtIn_;
    SubscriptionClient& tools_;
};

// No provider that needs a key is chosen, so the keyring is never asked.
class NoKeys final : public KeyStore {
public:
    // A read would answer notFound rather than invent a key, so a probe that did ask could not
    // pass for one with a key.
    Task<std::expected<std::string, KeyStoreError>> read(std::string, std::string) override {
        co_return std::unexpected(KeyStoreError::of(KeyStoreError::Kind::notFound));
    }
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

// The stream is a temporary, so the file is flushed and closed at the end of that statement. This
// matters on Linux, where a program still open for writing cannot be started. The permissions
// replace the file's old mode: read, write and execute for the owner, nothing for others.
void writeExecutable(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

void BM_HealthProbe(benchmark::State& state) {
    test::TemporaryDirectory folder;
    const std::filesystem::path models = folder / "models";
    std::filesystem::create_directories(models);
    // The speech check looks only at whether this file exists, so a few bytes stand for a whole
    // model.
    std::ofstream(models / "ggml-base.bin") << "speech model";
    std::ofstream(models / "gemma-4-E2B_q4_0-it.gguf") << "writer model";
    writeExecutable(folder / "nolt-llm", "#!/bin/sh\nexit 0\n");
    // The script prints the same signed-in JSON whatever arguments it is given.
    writeExecutable(
        folder / "claude",
        "#!/bin/sh\necho '{\"loggedIn\":true,\"authMethod\":\"claude.ai\",\"subscriptionType\":\"max\"}'\n");

    test::LoopbackHTTPServer ollama;
    ollama.route("GET", "/api/version", test::HTTPReplies::json(200, R"({"version":"0.12.0"})"));
    // The listed name is the one the Ollama choice below asks for, colon included; the built-in
    // writer's id spells it with a dash.
    ollama.route("GET", "/api/tags",
                 test::HTTPReplies::json(200, R"({"models":[{"name":"gemma4:e2b-it-qat","size":3800000000}]})"));

    // Declaration order matters from here on: the later objects are built on the loop, files, pool
    // and transport, and destruction runs in reverse, so what they stand on goes last.
    ManualLoop loop;
    PosixFileSystem files;
    ThreadPool pool(2, "bench.health");
    CurlHTTPTransport http(files);
    FFmpegAudioFileOpener audio(files);
    // The base URL is the server's root with no path, since the two routes above already begin
    // with /api.
    OllamaClient ollamaClient(http, audio, pool, OllamaClient::Options{.baseURL = ollama.url("")});
    OllamaWriterRuntime ollamaRuntime(ollamaClient, files, {folder / "ollama"});
    const ModelRecommendations& table = ModelRecommendations::compiledIn();
    std::vector<EmbeddedLlamaRuntime::Model> writers;
    // The built-in writers come from the compiled-in table instead of a list kept here, so file
    // names and sizes follow that table. Each engine it yields must have a gguf entry, which is
    // dereferenced here.
    for (const ModelRecommendations::Engine& engine : table.embeddedWriters()) {
        writers.push_back({.id = engine.id,
                           .displayName = engine.displayName,
                           .fileName = engine.gguf->fileName,
                           .sizeBytes = engine.gguf->sizeBytes,
                           .residentGB = engine.residentGB});
    }
    // The models root is the same folder that holds the speech model, so both local model checks
    // look in one place.
    EmbeddedLlamaRuntime builtIn(loop, files,
                                 {.helper = folder / "nolt-llm", .modelsRoot = models, .writers = writers});
    SubscriptionClient tools(pool, files);
    NoKeys keyring;
    ProviderKeyStore keys(keyring);
    APIKeyValidator validator(http);

    BenchSources sources(files, models, ollamaRuntime, builtIn, tools);
    std::vector<AppSettings> choices;
    // One settings value per kind of writer: built-in, Ollama and subscription. The speech model
    // and tool path are the same in all three, so the probes differ only in their writer.
    for (const ModelChoice& writer : {ModelChoice(AIProvider::embeddedLlama, "gemma4-e2b-it-qat"),
                                      ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"),
                                      ModelChoice(AIProvider::claudeSubscription, "sonnet")}) {
        AppSettings settings;
        settings.device.transcription = ModelChoice(AIProvider::whisper, "v3");
        settings.device.writing = writer;
        settings.device.claudeCLIPath = (folder / "claude").string();
        choices.push_back(std::move(settings));
    }

    // Each probe's own time: the p95 is over single probes, not over iterations' means.
    std::vector<double> probes;
    // Each iteration adds three samples, one per writer, so 40 iterations give 120.
    for (auto _ : state) {
        for (const AppSettings& settings : choices) {
            // The clock covers the whole gathering, from creating the task until the loop has
            // finished it, including waits for the service or tool. The check of the facts below
            // comes after the second clock reading and is not counted.
            const auto start = std::chrono::steady_clock::now();
            const AIHealthFacts facts =
                test::finishTask(loop, AIHealthProbe::gather(sources, settings, keys, validator));
            probes.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // These two facts hold for each choice in this set-up, so a missing one means the
            // probe did not do its work and its time would mean nothing.
            if (!facts.speechModelDownloaded || !facts.freeDiskGB) state.SkipWithError("a local check found nothing");
            benchmark::DoNotOptimize(facts);
        }
    }
    std::ranges::sort(probes);
    // Needs the sorted list above. With 120 samples the index is 0.95 * 119 = 113.05, cut to 113:
    // the 114th smallest, with six samples at or above it.
    const double p95 = probes[static_cast<std::size_t>(0.95 * static_cast<double>(probes.size() - 1))];
    state.counters["p95_ms"] = p95;
    bench::summaryBound("AI health check: one probe of every local check p95", p95, 300, "ms");
    // The last element is the slowest probe, again because the list is sorted.
    state.counters["max_ms"] = probes.back();
}
// Real time is reported because a probe also waits on other threads and processes, which this
// thread's CPU time would leave out.
BENCHMARK(BM_HealthProbe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace
}  // namespace nolt

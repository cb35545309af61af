// The helper client's own cost: tokens per second of one generation through LLMHelperClient
// against driving nolt-llm directly over its pipes with the same model and request, and the
// time from the app's request to a ready helper with the model loaded.
//
// Model: the generated test model "chat" (tests' build, test-models/llm/), or NOLT_BENCH_MODEL.
// Targets: the client within 1.02x of the direct tokens per second, median against median, the
// two timed as a pair in random interleaved order, both helpers started in the environment the
// app gives it; start and load of the tiny model under 1.5 s on 2 cores.
#include "app/writers/LLMHelperClient.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "llmprotocol/LLMLineCodec.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

constexpr int64_t kTokens = 128;

std::filesystem::path binFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::string modelPath() {
    if (const char* given = std::getenv("NOLT_BENCH_MODEL")) return given;
    return (binFolder() / ".." / "test-models" / "llm" / "chat.gguf").lexically_normal().string();
}

LLMLoadRequest loadRequest() {
    return {.modelPath = modelPath(),
            .contextTokens = 1024,
            .gpuLayers = -1,
            .captureActive = false,
            .expectedResidentBytes = std::nullopt};
}

LLMGenerateRequest generateRequest() {
    // Stop strings that never occur: every token goes through the matcher and the full count runs.
    return {.system = "Write meeting notes.",
            .user = "Write the notes.",
            .maxTokens = kTokens,
            .stop = {"\x01never\x01"},
            .temperature = 0,
            .seed = 42};
}

template <class T>
Task<void> store(Task<T> task, std::optional<T>& result) {
    T value = co_await std::move(task);
    result.emplace(std::move(value));
}

// Runs a task to its end, virtual time moving on with real time for the client's short waits.
template <class T>
T run(ManualLoop& loop, Task<T> task) {
    std::optional<T> result;
    TaskScope scope(loop);
    scope.spawn(store(std::move(task), result));
    while (!loop.runUntil([&] { return result.has_value(); }, 0.01)) loop.advance(0.01);
    return std::move(*result);
}

Task<bool> shutDown(LLMHelperClient& client) {
    co_await client.shutdown();
    co_return true;
}

// nolt-llm through the client, started with the model loaded.
struct ThroughClient {
    ManualLoop loop;
    PosixFileSystem files;
    LLMHelperClient client{loop, files, binFolder() / "nolt-llm", {}};
    bool ready = false;

    ThroughClient() { ready = run(loop, client.start()) && run(loop, client.load(loadRequest())); }
    ~ThroughClient() {
        if (ready) run(loop, shutDown(client));
    }
    // The tokens of one generation; none when it failed, after which the helper is left alone.
    std::optional<int64_t> generate() {
        auto generated = run(loop, client.generate(generateRequest(), [](const std::string&) {}));
        if (!generated) {
            ready = false;
            return std::nullopt;
        }
        return generated->stats.generatedTokens;
    }
};

std::optional<LLMEvent> answer(ChildProcess& helper, const std::string& id) {
    for (;;) {
        auto line = helper.readOutputLine(std::chrono::minutes(5));
        if (!line || !*line) return std::nullopt;
        auto event = LLMLineCodec::decode<LLMEvent>(**line);
        if (event && event->id == id && !std::holds_alternative<LLMEventBody::Token>(event->body.value)) return *event;
    }
}

// nolt-llm driven directly over its pipes, started with the model loaded.
struct Direct {
    std::optional<ChildProcess> helper;
    int request = 0;
    bool ready = false;

    Direct() {
        // In the environment the client gives it: a helper left spinning at its barriers would
        // take the cores from the other side's generations.
        auto started = ChildProcess::spawn({.program = (binFolder() / "nolt-llm").string(),
                                            .environment = LLMHelperClient::helperEnvironment(),
                                            .captureErrorOutput = false});
        if (!started) return;
        helper.emplace(std::move(*started));
        (void)helper->readOutputLine(std::chrono::seconds(30));  // ready
        (void)helper->writeInput(*LLMLineCodec::encode(LLMRequest{"load", LLMRequestBody{loadRequest()}}),
                                 std::chrono::seconds(5));
        ready = answer(*helper, "load").has_value();
    }
    ~Direct() {
        if (!ready) return;
        helper->closeInput();
        (void)helper->wait(std::chrono::seconds(30));
    }
    // The tokens of one generation; none when it failed, after which the helper is left alone.
    std::optional<int64_t> generate() {
        const std::string id = std::to_string(++request);
        (void)helper->writeInput(*LLMLineCodec::encode(LLMRequest{id, LLMRequestBody{generateRequest()}}),
                                 std::chrono::seconds(5));
        auto done = answer(*helper, id);
        if (!done || !std::holds_alternative<LLMEventBody::Done>(done->body.value)) {
            ready = false;
            return std::nullopt;
        }
        return std::get<LLMEventBody::Done>(done->body.value).stats.generatedTokens;
    }
};

// One side on its own: its tokens per second over every generation.
template <class Side>
void sideTokens(benchmark::State& state) {
    Side side;
    if (!side.ready) {
        state.SkipWithError("the helper did not start with the model");
        return;
    }
    int64_t tokens = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<int64_t> generated = side.generate();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!generated) {
            state.SkipWithError("the generation failed");
            return;
        }
        tokens += *generated;
    }
    state.counters["tokens_per_second"] = static_cast<double>(tokens) / seconds;
}

void clientTokens(benchmark::State& state) { sideTokens<ThroughClient>(state); }
BENCHMARK(clientTokens)->Unit(benchmark::kMillisecond)->Iterations(5);

void directTokens(benchmark::State& state) { sideTokens<Direct>(state); }
BENCHMARK(directTokens)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each run's tokens per second: its generated tokens over its milliseconds.
bench::Runs speeds(const std::vector<int64_t>& tokens, const bench::Runs& runs) {
    bench::Runs perSecond;
    for (std::size_t run = 0; run < tokens.size() && run < runs.milliseconds.size(); ++run) {
        perSecond.milliseconds.push_back(static_cast<double>(tokens[run]) * 1000 / runs.milliseconds[run]);
    }
    return perSecond;
}

// The two sides' generations as a pair in random interleaved order, both helpers started with
// the model loaded before the clock. The row judges the median of each side's tokens per second:
// how many times slower the client is than the direct drive.
void clientAgainstDirect(benchmark::State& state) {
    const char* measure = "Generation through the helper client vs nolt-llm over its pipes";
    ThroughClient client;
    Direct direct;
    if (!client.ready || !direct.ready) {
        state.SkipWithError("the helper did not start with the model");
        bench::summaryRow(measure, "failed", "", "", "", false);
        return;
    }
    std::vector<int64_t> clientTokens;
    std::vector<int64_t> directTokens;
    auto generated = [](auto& side, std::vector<int64_t>& into) {
        const std::optional<int64_t> tokens = side.generate();
        if (tokens) into.push_back(*tokens);
        return tokens.has_value();
    };
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            20, [&] { return generated(client, clientTokens); }, [&] { return generated(direct, directTokens); });
        if (!runs.succeeded) {
            state.SkipWithError("the generation failed");
            bench::summaryRow(measure, "failed", "", "", "", false);
            return;
        }
        const double clientSpeed = speeds(clientTokens, runs.nolt).median();
        const double directSpeed = speeds(directTokens, runs.reference).median();
        const double slower = directSpeed / clientSpeed;
        state.counters["client_tokens_per_second"] = clientSpeed;
        state.counters["direct_tokens_per_second"] = directSpeed;
        state.counters["slower"] = slower;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f×", slower);
        bench::summaryRow(measure, bench::figure(clientSpeed, "tokens/s"), bench::figure(directSpeed, "tokens/s"),
                          shown, "at most 1.02× slower", slower <= 1.02);
    }
}
BENCHMARK(clientAgainstDirect)->Unit(benchmark::kMillisecond)->Iterations(1);

void startAndLoad(benchmark::State& state) {
    ManualLoop loop;
    PosixFileSystem files;
    std::vector<double> milliseconds;
    auto row = [&] {
        bench::keep(state, "started and loaded", milliseconds);
        bench::keptBound("Helper started with the tiny model loaded, median", "started and loaded", 0.5, 1500);
    };
    for (auto _ : state) {
        const bench::SteadyClock::time_point start = bench::SteadyClock::now();
        LLMHelperClient client(loop, files, binFolder() / "nolt-llm", {});
        const bool ready = run(loop, client.start()).has_value() && run(loop, client.load(loadRequest())).has_value();
        milliseconds.push_back(bench::milliseconds(start));
        if (!ready) {
            state.SkipWithError("the helper did not start with the model");
            row();
            return;
        }
        state.PauseTiming();
        run(loop, shutDown(client));
        state.ResumeTiming();
    }
    row();
}
BENCHMARK(startAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nolt

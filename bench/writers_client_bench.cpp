// The helper client's own cost: tokens per second of one generation through LLMHelperClient
// against driving nolt-llm directly over its pipes with the same model and request, and the
// time from the app's request to a ready helper with the model loaded.
//
// Model: the generated test model "chat" (tests' build, test-models/llm/), or NOLT_BENCH_MODEL.
// Targets: the client within 1.02x of the direct tokens per second; start and load of the tiny
// model under 1.5 s on 2 cores.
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
#include <vector>
#include <stdexcept>

namespace nolt {
namespace {

constexpr int64_t kTokens = 128;

std::filesystem::path binFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::string modelPath() {
    if (const char* given = std::getenv("NOLT_BENCH_MODEL")) return given;
    return (binFolder() / ".." / "test-models" / "llm" / "chat.gguf").lexically_normal().string();
}

LLMLoadRequest loadRequest() {
    return {.modelPath = modelPath(), .contextTokens = 1024, .gpuLayers = -1, .captureActive = false,
            .expectedResidentBytes = std::nullopt};
}

LLMGenerateRequest generateRequest() {
    // Stop strings that never occur: every token goes through the matcher and the full count runs.
    return {.system = "Write meeting notes.", .user = "Write the notes.", .maxTokens = kTokens,
            .stop = {"\x01never\x01"}, .temperature = 0, .seed = 42};
}

// Keeps one side's tokens per second (none when it failed); at exit the client's speed is judged
// against the direct one: the ratio is how many times slower the client is.
void keepSpeed(const benchmark::State& state, const std::string& side, const std::vector<double>& tokensPerSecond) {
    bench::keep(state, side, tokensPerSecond);
    const char* measure = "Generation through the helper client vs nolt-llm over its pipes";
    bench::keptSides(measure, "client", "direct", [measure](const bench::Runs& client, const bench::Runs& direct) {
        const double clientSpeed = client.median();
        const double directSpeed = direct.median();
        const double slower = directSpeed / clientSpeed;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f×", slower);
        bench::summaryRow(measure, bench::figure(clientSpeed, "tokens/s"), bench::figure(directSpeed, "tokens/s"), shown,
                          "at most 1.02× slower", slower <= 1.02);
    });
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

void clientTokens(benchmark::State& state) {
    ManualLoop loop;
    PosixFileSystem files;
    LLMHelperClient client(loop, files, binFolder() / "nolt-llm", {});
    if (!run(loop, client.start()) || !run(loop, client.load(loadRequest()))) {
        state.SkipWithError("the helper did not start with the model");
        keepSpeed(state, "client", {});
        return;
    }
    int64_t tokens = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto generated = run(loop, client.generate(generateRequest(), [](const std::string&) {}));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!generated) {
            state.SkipWithError("the generation failed");
            keepSpeed(state, "client", {});
            return;
        }
        tokens += generated->stats.generatedTokens;
    }
    state.counters["tokens_per_second"] = static_cast<double>(tokens) / seconds;
    keepSpeed(state, "client", {static_cast<double>(tokens) / seconds});
    run(loop, shutDown(client));
}
BENCHMARK(clientTokens)->Unit(benchmark::kMillisecond)->Iterations(5);

std::optional<LLMEvent> answer(ChildProcess& helper, const std::string& id) {
    for (;;) {
        auto line = helper.readOutputLine(std::chrono::minutes(5));
        if (!line || !*line) return std::nullopt;
        auto event = LLMLineCodec::decode<LLMEvent>(**line);
        if (event && event->id == id && !std::holds_alternative<LLMEventBody::Token>(event->body.value)) return *event;
    }
}

void directTokens(benchmark::State& state) {
    auto helper = ChildProcess::spawn({.program = (binFolder() / "nolt-llm").string(), .captureErrorOutput = false});
    if (!helper) {
        state.SkipWithError("nolt-llm did not start");
        keepSpeed(state, "direct", {});
        return;
    }
    (void)helper->readOutputLine(std::chrono::seconds(30));  // ready
    (void)helper->writeInput(*LLMLineCodec::encode(LLMRequest{"load", LLMRequestBody{loadRequest()}}),
                             std::chrono::seconds(5));
    if (!answer(*helper, "load")) {
        state.SkipWithError("the model did not load");
        keepSpeed(state, "direct", {});
        return;
    }
    int64_t tokens = 0;
    double seconds = 0;
    int request = 0;
    for (auto _ : state) {
        const std::string id = std::to_string(++request);
        const auto start = std::chrono::steady_clock::now();
        (void)helper->writeInput(*LLMLineCodec::encode(LLMRequest{id, LLMRequestBody{generateRequest()}}),
                                 std::chrono::seconds(5));
        auto done = answer(*helper, id);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!done || !std::holds_alternative<LLMEventBody::Done>(done->body.value)) {
            state.SkipWithError("the generation failed");
            keepSpeed(state, "direct", {});
            return;
        }
        tokens += std::get<LLMEventBody::Done>(done->body.value).stats.generatedTokens;
    }
    state.counters["tokens_per_second"] = static_cast<double>(tokens) / seconds;
    keepSpeed(state, "direct", {static_cast<double>(tokens) / seconds});
    helper->closeInput();
    (void)helper->wait(std::chrono::seconds(30));
}
BENCHMARK(directTokens)->Unit(benchmark::kMillisecond)->Iterations(5);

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

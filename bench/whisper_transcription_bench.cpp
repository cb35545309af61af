// whisper.cpp transcription through Nolt's engine layer (WhisperSpeechEngine: its own state per
// run, stop callbacks, token collection) against whisper.cpp's own whisper_full_with_state
// called directly, on the same tiny random-weight model, the same espeak-ng speech and the same
// two threads, in random interleaved order. The target: the engine's median within 1.05 times
// the direct call's.
#include <benchmark/benchmark.h>
#include <whisper.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/speech/SpeechSamples.h"
#include "platform/speech/WhisperParameters.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/Summary.h"

namespace nolt {
namespace {

constexpr int kThreads = 2;
const std::filesystem::path kModel = std::filesystem::path(NOLT_TINY_WHISPER_DIR) / "tiny.en.bin";

const std::vector<float>& speech() {
    static const std::vector<float> samples = [] {
        const std::filesystem::path wave = std::filesystem::temp_directory_path() / "nolt-whisper-bench.wav";
        auto child = ChildProcess::spawn({.program = "espeak-ng",
                                          .arguments = {"-v", "en-us", "-w", wave.string(),
                                                        "Nolt keeps every meeting in a folder on your disk. The "
                                                        "recording continues while the segments roll over."},
                                          .captureErrorOutput = false});
        if (!child || !child->wait(std::chrono::minutes(1))) throw std::runtime_error("espeak-ng did not run");
        PosixFileSystem files;
        FFmpegAudioFileOpener opener(files);
        auto read = SpeechSamples::read(opener, wave, NeuralRecognitionRequest::kSampleRate);
        std::filesystem::remove(wave);
        if (!read) throw std::runtime_error(read.error().message());
        return *read;
    }();
    return samples;
}

void BM_EngineAgainstTheDirectCall(benchmark::State& state) {
    whisper_log_set([](ggml_log_level, const char*, void*) {}, nullptr);
    whisper_context_params contextParameters = whisper_context_default_params();
    contextParameters.use_gpu = false;
    whisper_context* context = whisper_init_from_file_with_params(kModel.c_str(), contextParameters);
    WhisperSpeechEngine engine;
    auto model = engine.load(kModel);
    if (context == nullptr || !model) {
        if (context != nullptr) whisper_free(context);
        state.SkipWithError("the tiny model did not load");
        return;
    }
    const std::vector<float>& samples = speech();
    const NeuralRecognitionRequest request{.samples = samples, .threads = kThreads};
    auto direct = [&] {
        whisper_state* run = whisper_init_state(context);
        const int status = whisper_full_with_state(context, run, whisperParameters(request, "en"), samples.data(),
                                                   static_cast<int>(samples.size()));
        benchmark::DoNotOptimize(whisper_full_n_segments_from_state(run));
        whisper_free_state(run);
        return status == 0;
    };
    auto throughTheEngine = [&] {
        auto recognition = (*model)->recognize(request, std::stop_token());
        benchmark::DoNotOptimize(recognition);
        return recognition.has_value();
    };
    // One run of each first, so that neither pays for the first touch of the model's pages.
    if (!direct() || !throughTheEngine()) state.SkipWithError("a warm-up run failed");
    for (auto _ : state) {
        bench::reportPair(state, "whisper.cpp through the engine vs the direct call",
                          bench::timePair(30, throughTheEngine, direct), 1.05);
    }
    whisper_free(context);
}
BENCHMARK(BM_EngineAgainstTheDirectCall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace nolt

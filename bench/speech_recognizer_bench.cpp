// The on-device recognizer's real-time factor: 60 s of espeak-ng speech (one pinned voice)
// transcribed through LocalSpeechTranscriber, decoding, resampling and PocketSphinx included,
// with the model already loaded. Target: a real-time factor under 0.5 on 2 cores. The
// counter "rtf" is wall seconds per second of audio.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/speech/LocalSpeechTranscriber.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

constexpr double kSeconds = 60;

bool run(const std::string& program, const std::vector<std::string>& arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = arguments, .captureErrorOutput = false});
    if (!child) return false;
    auto ended = child->wait(std::chrono::minutes(2));
    return ended && ended->succeeded();
}

void BM_PocketSphinxRealTimeFactor(benchmark::State& state) {
    test::TemporaryDirectory folder;
    const std::string voice = (folder / "voice.wav").string();
    const std::string speech = (folder / "speech.wav").string();
    std::string script;
    for (int i = 0; i < 12; ++i) {
        script += "The meeting will start at ten o'clock tomorrow morning. We agreed to ship the release on Friday "
                  "and to review the budget next week. ";
    }
    if (!run("espeak-ng", {"-v", "en-us+f2", "-s", "140", "-w", voice, script}) ||
        !run("sox", {voice, speech, "trim", "0", std::to_string(kSeconds)})) {
        state.SkipWithError("espeak-ng or sox failed");
        return;
    }
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    PocketSphinxRecognizer recognizer;
    ThreadPool pool(1, "speech-bench");
    ManualLoop loop;
    LocalSpeechTranscriber transcriber(recognizer, opener, pool);
    // The first transcription loads the model; the benchmark measures the ones after it.
    if (!test::finishTask(loop, transcriber.transcribe(speech, "en-US", {}), 600)) {
        state.SkipWithError("the transcription failed");
        return;
    }
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = test::finishTask(loop, transcriber.transcribe(speech, "en-US", {}), 600);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rtf"] = wall / static_cast<double>(state.iterations()) / kSeconds;
}
BENCHMARK(BM_PocketSphinxRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace nolt

// The on-device recognizer's real-time factor: 60 s of espeak-ng speech (one pinned voice)
// transcribed through LocalSpeechTranscriber, decoding, resampling and PocketSphinx included,
// with the model already loaded. Target: a real-time factor under 0.5 on 2 cores. The
// counter "rtf" is wall seconds per second of audio, "cpu_rtf" CPU seconds per second. Every
// transcription must hear most of the script's words, or the run reports an error, not a factor.
//
// And a short recording (about 5 s) transcribed one after another, as a batch of short imports meets
// it, against the recognizer alone on the same samples with its model loaded once, in random
// interleaved order: the transcriber must not load the model again for each recording.
// Target: at most 1.1 times the recognizer's median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <sstream>

#include "app/speech/LocalSpeechTranscriber.h"
#include "app/speech/SpeechSampleReader.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "core/text/CaseMapping.h"
#include "support/FinishTask.h"
#include "support/Summary.h"
#include "support/Timing.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

constexpr double kSeconds = 60;

// The script's distinct words, of those `text` holds.
std::size_t scriptWordsHeard(const std::string& text) {
    static const std::set<std::string> script{"meeting", "start",   "ten",    "clock",  "tomorrow", "morning", "agreed",
                                              "ship",    "release", "friday", "review", "budget",   "next",    "week"};
    std::set<std::string> heard;
    std::istringstream words(CaseMapping::lowercased(text));
    for (std::string word; words >> word;) {
        if (script.contains(word)) heard.insert(word);
    }
    return heard.size();
}

// Of the script's 14 distinct words, the fewest a transcription must hear.
constexpr std::size_t kWordsExpected = 8;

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
        script +=
            "The meeting will start at ten o'clock tomorrow morning. We agreed to ship the release on Friday "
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
    ManualLoop loop;
    LocalSpeechTranscriber transcriber(recognizer, opener);
    // The first transcription loads the model; the benchmark measures the ones after it.
    auto first = test::finishTask(loop, transcriber.transcribe(speech, "en-US", {}), 600);
    if (!first || scriptWordsHeard(first->text) < kWordsExpected) {
        state.SkipWithError("the transcription failed or missed the script's words");
        bench::summaryRow("On-device recognizer, 60 s of speech", "failed", "", "", "real-time factor at most 0.5",
                          false);
        return;
    }
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::processCPUSeconds();
        auto result = test::finishTask(loop, transcriber.transcribe(speech, "en-US", {}), 600);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += bench::processCPUSeconds() - cpuStart;
        if (!result || scriptWordsHeard(result->text) < kWordsExpected) {
            state.SkipWithError("a transcription failed or missed the script's words");
            bench::summaryRow("On-device recognizer, 60 s of speech", "failed", "", "", "real-time factor at most 0.5",
                              false);
            return;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["rtf"] = wall / runs / kSeconds;
    // The same in CPU time, which a machine busy with other work does not inflate.
    state.counters["cpu_rtf"] = cpu / runs / kSeconds;
    bench::summaryBound("On-device recognizer's real-time factor, 60 s of speech", wall / runs / kSeconds, 0.5, "");
}
BENCHMARK(BM_PocketSphinxRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PocketSphinxShortRecordings(benchmark::State& state) {
    constexpr const char* kMeasure = "On-device recognizer, 5 s recordings one after another, vs the loaded recognizer";
    test::TemporaryDirectory folder;
    const std::string voice = (folder / "voice.wav").string();
    const std::string speech = (folder / "speech.wav").string();
    if (!run("espeak-ng",
             {"-v", "en-us+f2", "-s", "140", "-w", voice, "The meeting will start at ten o'clock tomorrow morning."}) ||
        !run("sox", {voice, speech, "pad", "0", "1"})) {
        state.SkipWithError("espeak-ng or sox failed");
        return;
    }
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    // The same samples the transcriber hears, decoded once, for the reference.
    auto reader = SpeechSampleReader::openShared(opener, speech);
    auto samples = reader ? (*reader)->next(static_cast<std::int64_t>(10 * SpeechRecognizer::kSampleRate))
                          : std::expected<std::vector<float>, AudioFileError>(std::unexpected(reader.error()));
    if (!samples) {
        state.SkipWithError("the recording cannot be decoded");
        return;
    }
    PocketSphinxRecognizer recognizer;
    PocketSphinxRecognizer reference;
    ManualLoop loop;
    LocalSpeechTranscriber transcriber(recognizer, opener);
    auto transcribed = [&] {
        auto result = test::finishTask(loop, transcriber.transcribe(speech, "en-US", {}), 600);
        return result && scriptWordsHeard(result->text) >= 3;
    };
    auto recognized = [&] {
        auto words = reference.recognize(*samples, {});
        return words && !words->empty();
    };
    // Both models loaded before the clock.
    if (!transcribed() || !recognized()) {
        state.SkipWithError("the recording was not heard");
        bench::summaryRow(kMeasure, "failed", "", "", "", false);
        return;
    }
    for (auto _ : state) {
        bench::reportPair(state, kMeasure, bench::timePair(8, transcribed, recognized), 1.1);
    }
}
BENCHMARK(BM_PocketSphinxShortRecordings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace nolt

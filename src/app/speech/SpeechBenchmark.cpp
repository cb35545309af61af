/*
 * Runs one benchmark as a coroutine: it claims the run, finds the two sample files, transcribes,
 * scores and publishes. Progress and outcome reach the settings through the three published
 * values. Once the running flag is set, each way out goes through finishBenchmark, which publishes
 * the sentence and frees the flag; an exit that skipped it would block later runs.
 */
#include "app/speech/SpeechBenchmark.h"

#include <cstdint>
#include <utility>

#include "app/speech/SpeechBenchmarkText.h"
#include "app/speech/TranscriptionBenchmark.h"

namespace nolt {

namespace {

// A reference transcript is a few kilobytes; anything this large is not one.
constexpr std::uint64_t kMostReferenceBytes = 1 << 20;

std::string failedSample(std::string_view description) {
    return "Sample transcription failed: " + std::string(description);
}

}  // namespace

Task<void> SpeechBenchmark::runSpeechBenchmark(SpeechBenchmarkFixture fixture, SpeechBenchmarkEngine engine) {
    // A refused call changes nothing, so the values of the last run stay on show. The flag is set
    // before the first co_await, so a second call on the loop's thread meets it here.
    if (speechBenchmarkRunning.get() || services_.meetingWork.meetingWorkRuns()) co_return;
    speechBenchmarkRunning.set(true);
    speechBenchmarkResult.set(std::nullopt);
    speechBenchmarkTranscript.set(std::nullopt);

    const std::filesystem::path& samples = services_.samples;
    const std::filesystem::path recording = samples / (std::string(fixture.recordingName()) + ".m4a");
    const std::filesystem::path reference = samples / (std::string(fixture.referenceName()) + ".txt");
    // An empty samples folder is tested by itself, since joining it with a name gives a relative
    // path that could match a file in the working directory.
    if (samples.empty() || !services_.files.exists(recording) || !services_.files.exists(reference)) {
        finishBenchmark(std::string(speechSamplesMissing));
        co_return;
    }
    const std::expected<std::string, FileError> referenceText =
        services_.files.readFile(reference, kMostReferenceBytes);
    if (!referenceText) {
        finishBenchmark(failedSample(referenceText.error().message()));
        co_return;
    }

    const double startedAt = services_.loop.clock().monotonicSeconds();
    const bool systemRecognizer = engine.value() == SpeechBenchmarkEngine::systemSpeechAnalyzer ||
                                  engine.value() == SpeechBenchmarkEngine::systemSpeechRecognizer;
    TranscriptionLanguage language =
        systemRecognizer ? TranscriptionLanguage::code("en-US") : TranscriptionLanguage::automatic();
    ModelChoice choice = engine.choice();
    std::vector<std::string> vocabulary = fixture.vocabulary();
    std::expected<TranscriptionResult, AIError> transcribed =
        co_await services_.ai.transcribe(recording, std::move(choice), std::move(language), std::move(vocabulary));
    if (!transcribed) {
        finishBenchmark(failedSample(transcribed.error().message()));
        co_return;
    }
    const TranscriptionBenchmark score =
        TranscriptionBenchmark::score(*referenceText, transcribed->text, fixture.keyPhrases());
    // Set only on success; a failed run leaves the transcript as cleared at the start.
    speechBenchmarkTranscript.set(transcribed->text);
    finishBenchmark(SpeechBenchmarkText::result(engine, score,
                                                static_cast<std::int64_t>(transcribed->timedSpans.size()),
                                                services_.loop.clock().monotonicSeconds() - startedAt));
}

// The result is set before the flag falls, so whoever sees the run end finds its sentence there.
void SpeechBenchmark::finishBenchmark(std::string result) {
    speechBenchmarkResult.set(std::move(result));
    speechBenchmarkRunning.set(false);
}

}  // namespace nolt

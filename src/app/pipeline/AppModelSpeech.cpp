// The on-device speech models: preparing a model version or the spelling helper ahead of use,
// with their progress, and the benchmark that transcribes a sample recording and scores it.
#include "app/pipeline/AppModel.h"
#include "app/pipeline/SpeechBenchmarkText.h"
#include "app/speech/TranscriptionBenchmark.h"

namespace nolt {

namespace {

// A reference transcript is a few kilobytes; anything this large is not one.
constexpr std::uint64_t kMostReferenceBytes = 1 << 20;

// A download's fraction never falls back when reports arrive out of order.
bool goesBack(const std::optional<ParakeetPreparationStep>& shown, const ParakeetPreparationStep& report) {
    // Only two downloading reports are compared. With 0.6 shown, a report of 0.4 is dropped, while
    // 0.6 again or a different kind of step is let through.
    const auto* reported = std::get_if<ParakeetPreparationStep::Downloading>(&report.step);
    const auto* showing = shown ? std::get_if<ParakeetPreparationStep::Downloading>(&shown->step) : nullptr;
    return reported && showing && showing->fraction > reported->fraction;
}

std::string failedSample(std::string_view description) { return "Sample transcription failed: " + std::string(description); }

}  // namespace

// Wraps a handler so that it can be called from another thread yet touches the model only on the
// loop. The handler sits in a shared pointer, so copies of the callback and tasks already posted
// use one function and keep it alive. The loop is held by plain pointer and must outlive the
// callback.
ParakeetPreparationProgress AppModel::mainThreadProgress(std::function<void(AppModel&, ParakeetPreparationStep)> apply) {
    // Reported from the transcriber's own thread: each report becomes one task on the loop.
    return [alive = std::weak_ptr<AppModel*>(alive_), loop = &services_.loop,
            apply = std::make_shared<decltype(apply)>(std::move(apply))](ParakeetPreparationStep step) {
        loop->post([alive, apply, step] {
            if (const std::shared_ptr<AppModel*> model = alive.lock()) (*apply)(**model, step);
        });
    };
}

// Reports are posted, so one may arrive after its preparation has ended or while another version
// is being prepared. Both are dropped: a late "v2" step must not appear as progress of "v3".
void AppModel::showParakeetStep(const std::string& model, const ParakeetPreparationStep& step) {
    const ParakeetPreparationState& state = parakeetPreparation.get();
    if (state.kind != ParakeetPreparationState::Kind::preparing || state.model != model) return;
    if (goesBack(parakeetPreparationStep.get(), step)) return;
    parakeetPreparationStep.set(step);
}

// Here the step lives inside the preparation state itself, so one value carries both. A report
// that arrives once the state is ready or failed is ignored, or it would turn the state back to
// preparing.
void AppModel::showSpellingHelperStep(const ParakeetPreparationStep& step) {
    const SpellingHelperPreparationState& state = spellingHelperPreparation.get();
    if (state.kind != SpellingHelperPreparationState::Kind::preparing || goesBack(state.step, step)) return;
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing(step));
}

Task<void> AppModel::prepareParakeet(std::string model) {
    // Other names are refused before any state changes, so they leave no failed state behind.
    if (model != "v2" && model != "v3") co_return;
    if (activeID.get() || busyID.get()) co_return;
    if (parakeetPreparation.get().kind == ParakeetPreparationState::Kind::preparing) co_return;
    // Set before the first wait, so a second call returns at the check above. It must also precede
    // the reports, which showParakeetStep drops unless this model is marked as preparing.
    parakeetPreparation.set(ParakeetPreparationState::preparing(model));
    // With no step shown, the first report is accepted whatever its fraction. A leftover 0.9 would
    // hold back a new download until it had passed that point.
    parakeetPreparationStep.set(std::nullopt);
    ParakeetPreparationProgress progress =
        mainThreadProgress([model](AppModel& self, ParakeetPreparationStep step) { self.showParakeetStep(model, step); });
    // The transcriber keeps what it loaded, so the next transcription with this version finds it.
    const std::expected<void, AIError> prepared = co_await prepareSpeechModel(model, std::move(progress));
    parakeetPreparation.set(prepared ? ParakeetPreparationState::ready(model)
                                     : ParakeetPreparationState::failed(model, prepared.error().message()));
    parakeetPreparationStep.set(std::nullopt);
}

// Follows the same course as prepareParakeet, but with no model name to match, and only a
// preparation already under way turns a call away.
Task<void> AppModel::prepareSpellingHelper() {
    if (spellingHelperPreparation.get().kind == SpellingHelperPreparationState::Kind::preparing) co_return;
    // Replaces an earlier ready or failed state before any report can come in, since reports count
    // only while the state is preparing.
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing());
    ParakeetPreparationProgress progress =
        mainThreadProgress([](AppModel& self, ParakeetPreparationStep step) { self.showSpellingHelperStep(step); });
    const std::expected<void, AIError> prepared = co_await prepareSpellingHelperModel(std::move(progress));
    spellingHelperPreparation.set(prepared ? SpellingHelperPreparationState::ready()
                                           : SpellingHelperPreparationState::failed(prepared.error().message()));
}

// Transcribes one sample, scores the text against its reference and publishes a readable result.
// Once the running flag is set, each way out goes through finishBenchmark, which clears it; a
// return without that call would block later benchmarks.
Task<void> AppModel::runSpeechBenchmark(SpeechBenchmarkFixture fixture, SpeechBenchmarkEngine engine) {
    if (speechBenchmarkRunning.get() || activeID.get() || busyID.get()) co_return;
    speechBenchmarkRunning.set(true);
    // The last run's result and transcript are cleared first, so a failure is not shown beside an
    // older transcript.
    speechBenchmarkResult.set(std::nullopt);
    speechBenchmarkTranscript.set(std::nullopt);

    const std::filesystem::path& samples = services_.speechSamples;
    const std::filesystem::path recording = samples / (std::string(fixture.recordingName()) + ".m4a");
    const std::filesystem::path reference = samples / (std::string(fixture.referenceName()) + ".txt");
    // Both files are needed, the audio to transcribe and the text to score against, so a missing
    // one ends the run before any engine is started.
    if (samples.empty() || !services_.files.exists(recording) || !services_.files.exists(reference)) {
        finishBenchmark(std::string(speechSamplesMissing));
        co_return;
    }
    const std::expected<std::string, FileError> referenceText = services_.files.readFile(reference, kMostReferenceBytes);
    if (!referenceText) {
        finishBenchmark(failedSample(referenceText.error().message()));
        co_return;
    }

    // A monotonic clock, so setting the system time during the run does not distort the duration.
    // The span ends when the result text is built and therefore includes the scoring.
    const double startedAt = services_.loop.clock().monotonicSeconds();
    // The two system recognizers are given a fixed language, en-US; other engines get the
    // automatic setting.
    const bool systemRecognizer = engine.value() == SpeechBenchmarkEngine::appleSpeechAnalyzer ||
                                  engine.value() == SpeechBenchmarkEngine::appleSpeech;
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
    // Published before finishBenchmark clears the running flag, so whoever reacts to the end of
    // the run finds the transcript in place.
    speechBenchmarkTranscript.set(transcribed->text);
    finishBenchmark(SpeechBenchmarkText::result(engine, score, static_cast<std::int64_t>(transcribed->timedSpans.size()),
                                                services_.loop.clock().monotonicSeconds() - startedAt));
}

// The result is set before the flag falls: an observer that sees the benchmark stop can already
// read its outcome.
void AppModel::finishBenchmark(std::string result) {
    speechBenchmarkResult.set(std::move(result));
    speechBenchmarkRunning.set(false);
}

}  // namespace nolt

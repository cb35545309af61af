// The on-device speech models and the benchmark: which requests start, how progress reports
// are shown, how each ends, and the benchmark's sample lookup, scoring and result text.
#include "AppModelFixture.h"
#include "app/pipeline/SpeechBenchmarkText.h"
#include "app/speech/TranscriptionBenchmark.h"
#include "core/async/Awaitables.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt::test {
namespace {

using Step = ParakeetPreparationStep;
using State = ParakeetPreparationState;

Step downloading(double fraction) { return {Step::Downloading{fraction}}; }
const Step preparingHere{Step::PreparingForThisMac{}};

// The model's two preparation hooks are replaced by coroutines that wait on the loop's virtual
// clock. A test starts a request, sends progress through `report`, and ends the wait with
// `loop.advance(5)`; `outcome` is then what the preparation returns. Only the speech model hook
// writes to `versions`, so that list tells which requests got through.
class SpeechTest : public AppModelFixture {
protected:
    void SetUp() override {
        // The hooks are members of the model, so the base setup has to come first.
        AppModelFixture::SetUp();
        // Each preparation takes 5 s of virtual time and keeps its progress handler.
        model->prepareSpeechModel = [this](std::string version, ParakeetPreparationProgress progress)
            -> Task<std::expected<void, AIError>> {
            versions.push_back(version);
            // Each preparation overwrites the handler, so reports go to the latest one started,
            // even after it has finished.
            report = std::move(progress);
            co_await sleepFor(5);
            // Read after the wait, so a test may set it up to the moment it advances the clock.
            // `this` is reached through the lambda object, which has to stay alive while the
            // coroutine is suspended.
            co_return outcome;
        };
        model->prepareSpellingHelperModel = [this](ParakeetPreparationProgress progress)
            -> Task<std::expected<void, AIError>> {
            report = std::move(progress);
            co_await sleepFor(5);
            co_return outcome;
        };
    }
    // Returns with a preparation still suspended in its wait, since running until idle does not
    // move the virtual time.
    void start(Task<void> task) {
        scope.spawn(std::move(task));
        loop.runUntilIdle();
    }
    // A report from the transcriber's own thread.
    void reportFromAnotherThread(Step step) {
        // join() makes sure that the report was made before the loop runs and handles what came of
        // it. A preparation must have set `report` beforehand.
        std::thread([&] { report(step); }).join();
        loop.runUntilIdle();
    }
    void writeSample(std::string_view name, std::string_view extension, std::string_view contents) {
        std::filesystem::create_directories(speechSamples);
        writeFile(speechSamples / (std::string(name) + "." + std::string(extension)), std::string(contents));
    }
    void benchmark(SpeechBenchmarkFixture fixture, SpeechBenchmarkEngine engine) {
        run(model->runSpeechBenchmark(fixture, engine));
    }

    std::vector<std::string> versions;
    ParakeetPreparationProgress report;
    // Holds success by default; a test sets an error to make the next preparation fail.
    std::expected<void, AIError> outcome;
    // Declared last and so destroyed first: a task still waiting ends before the fields it uses go
    // away.
    TaskScope scope{loop};
};

TEST_F(SpeechTest, OnlyTheExactVersionTextsPrepareAModel) {
    // The match is case-sensitive: "V3" leaves the state untouched and reaches no hook, which the
    // single entry in `versions` confirms.
    start(model->prepareParakeet("V3"));
    EXPECT_EQ(model->parakeetPreparation.get(), State{});
    start(model->prepareParakeet("v3"));
    EXPECT_EQ(model->parakeetPreparation.get(), State::preparing("v3"));
    loop.advance(5);
    EXPECT_EQ(model->parakeetPreparation.get(), State::ready("v3"));
    EXPECT_EQ(versions, std::vector<std::string>{"v3"});
}

TEST_F(SpeechTest, ProgressNeverFallsBackAndALateReportChangesNothing) {
    start(model->prepareParakeet("v2"));
    reportFromAnotherThread(downloading(0.6));
    // Within one step the higher fraction stays: 0.4 after 0.6 is dropped.
    reportFromAnotherThread(downloading(0.4));
    EXPECT_EQ(model->parakeetPreparationStep.get(), downloading(0.6));
    // A change of step lifts that floor, so 0.1 is accepted once the download has been left and
    // entered again.
    reportFromAnotherThread(preparingHere);
    reportFromAnotherThread(downloading(0.1));
    EXPECT_EQ(model->parakeetPreparationStep.get(), downloading(0.1));
    // A request for the other version while one runs is ignored.
    start(model->prepareParakeet("v3"));
    loop.advance(5);
    EXPECT_EQ(model->parakeetPreparation.get(), State::ready("v2"));
    EXPECT_FALSE(model->parakeetPreparationStep.get());
    // `report` is still the handler of the finished v2 preparation.
    reportFromAnotherThread(downloading(0.9));
    EXPECT_FALSE(model->parakeetPreparationStep.get());
    start(model->prepareParakeet("v3"));
    // Had the v3 request made during the v2 run got through, there would be three entries here.
    EXPECT_EQ(versions, (std::vector<std::string>{"v2", "v3"}));
}

TEST_F(SpeechTest, AFailedPreparationCanBeFollowedByASuccessfulOne) {
    outcome = std::unexpected(AIError::providerMessage("Could not prepare the local Parakeet model: offline."));
    start(model->prepareParakeet("v2"));
    reportFromAnotherThread(downloading(0.3));
    loop.advance(5);
    EXPECT_EQ(model->parakeetPreparation.get(),
              State::failed("v2", "Could not prepare the local Parakeet model: offline."));
    EXPECT_FALSE(model->parakeetPreparationStep.get());
    // Puts the success value back; the failed state does not block a new request for the same
    // version.
    outcome = {};
    start(model->prepareParakeet("v2"));
    loop.advance(5);
    EXPECT_EQ(model->parakeetPreparation.get(), State::ready("v2"));
    EXPECT_FALSE(model->parakeetPreparationStep.get());
}

TEST_F(SpeechTest, RecordingStopsModelsAndTheBenchmarkButNotTheSpellingHelper) {
    startRecording(newMeeting());
    start(model->prepareParakeet("v2"));
    benchmark(SpeechBenchmarkFixture::synthetic, SpeechBenchmarkEngine::parakeet);
    EXPECT_TRUE(versions.empty());
    EXPECT_FALSE(model->speechBenchmarkResult.get());

    start(model->prepareSpellingHelper());
    EXPECT_EQ(model->spellingHelperPreparation.get(), SpellingHelperPreparationState::preparing());
    reportFromAnotherThread(downloading(0.5));
    reportFromAnotherThread(downloading(0.2));
    // The helper keeps its step inside its state, where the speech models use a separate property.
    // The fraction follows the same rule, so 0.2 leaves 0.5 standing.
    EXPECT_EQ(model->spellingHelperPreparation.get(), SpellingHelperPreparationState::preparing(downloading(0.5)));
    loop.advance(5);
    EXPECT_EQ(model->spellingHelperPreparation.get(), SpellingHelperPreparationState::ready());

    // A helper that is ready can be prepared again, and this second run ends in failure.
    outcome = std::unexpected(AIError::providerMessage("Could not prepare Parakeet's spelling helper: offline."));
    start(model->prepareSpellingHelper());
    loop.advance(5);
    EXPECT_EQ(model->spellingHelperPreparation.get(),
              SpellingHelperPreparationState::failed("Could not prepare Parakeet's spelling helper: offline."));
}

TEST_F(SpeechTest, WithoutTheTranscriberAPreparationSaysTheEngineIsNotSetUp) {
    // The new model replaces the one from SetUp and with it the hooks, so the request fails
    // without any virtual wait.
    makeModel();
    run(model->prepareParakeet("v2"));
    EXPECT_EQ(model->parakeetPreparation.get().kind, State::Kind::failed);
    EXPECT_EQ(model->parakeetPreparation.get().message,
              "The on-device speech engine isn't set up on this computer. Choose another provider in Settings.");
}

TEST_F(SpeechTest, ABenchmarkScoresTheEnginesTextAgainstTheReference) {
    const std::string reference = "Nora Bennett and Owen Harper launch on Tuesday for forty two thousand dollars";
    writeSample("synthetic-launch-meeting", "m4a", "audio");
    writeSample("synthetic-launch-meeting", "txt", reference);
    // Twelve of the thirteen reference words: "two" is missing, which scores as one deletion.
    const std::string heard = "Nora Bennett and Owen Harper launch on Tuesday for forty thousand dollars";
    ai.transcriptionAnswers.push_back(TranscriptionResult{.text = heard, .timedSpans = {{0, 1, "Nora"}, {1, 2, "Owen"}}});
    std::vector<std::string> order;
    Subscriptions watching;
    watching += model->speechBenchmarkTranscript.observe([&](const std::optional<std::string>& t) {
        // Only set values are noted, so clearing an old transcript or result would not show up in
        // the order.
        if (t) order.push_back("transcript");
    });
    watching += model->speechBenchmarkResult.observe([&](const std::optional<std::string>& r) {
        if (r) order.push_back("result");
    });
    watching += model->speechBenchmarkRunning.observe([&](bool running) { order.push_back(running ? "on" : "off"); });
    benchmark(SpeechBenchmarkFixture::synthetic, SpeechBenchmarkEngine::parakeet);

    // The transcript is published before its score and the running flag falls last, so an observer
    // that sees it go off finds both in place.
    EXPECT_EQ(order, (std::vector<std::string>{"on", "transcript", "result", "off"}));
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_EQ(ai.transcriptions[0].file, speechSamples / "synthetic-launch-meeting.m4a");
    EXPECT_EQ(ai.transcriptions[0].choice, ModelChoice(AIProvider::parakeet, "v2"));
    EXPECT_TRUE(ai.transcriptions[0].language.isAuto());
    EXPECT_EQ(ai.transcriptions[0].vocabulary, (std::vector<std::string>{"Nora Bennett", "Owen Harper"}));
    const TranscriptionBenchmark score =
        TranscriptionBenchmark::score(reference, heard, SpeechBenchmarkFixture(SpeechBenchmarkFixture::synthetic).keyPhrases());
    EXPECT_EQ(score.deletions, 1);
    EXPECT_EQ(model->speechBenchmarkResult.get(), SpeechBenchmarkText::result(SpeechBenchmarkEngine::parakeet, score, 2, 0));
    EXPECT_EQ(model->speechBenchmarkTranscript.get(), heard);
}

TEST_F(SpeechTest, TheLevelledSampleSharesItsReferenceAndOnlyTheSyntheticOneHasVocabulary) {
    // The levelled recording has no text of its own: its reference is found under the name without
    // "-leveled".
    writeSample("ami-es2002a-75-195-leveled", "m4a", "audio");
    // An empty reference has no words to divide the errors by, and the rate must still come out as
    // 0.0%.
    writeSample("ami-es2002a-75-195", "txt", "");
    benchmark(SpeechBenchmarkFixture::amiLeveled, SpeechBenchmarkEngine::appleSpeech);
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_TRUE(ai.transcriptions[0].vocabulary.empty());
    EXPECT_EQ(ai.transcriptions[0].language, TranscriptionLanguage::code("en-US"));
    EXPECT_EQ(ai.transcriptions[0].choice, ModelChoice(AIProvider::onDevice, "auto"));
    // A reference without words: no word error.
    EXPECT_TRUE(model->speechBenchmarkResult.get()->starts_with("Apple Speech (legacy) sample: 0.0% word error"));
}

TEST_F(SpeechTest, MissingSamplesAndFailuresEndTheRunWithTheirText) {
    // Neither file exists yet; the next run has the audio without its reference. Both give the
    // same text and stop before the transcriber is called.
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::parakeetV3);
    EXPECT_EQ(model->speechBenchmarkResult.get(),
              "Sample audio is missing from this build. Reinstall a complete Nolt package.");
    writeSample("ami-es2002a-speaker-b-75-195", "m4a", "audio");
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::parakeetV3);
    EXPECT_EQ(model->speechBenchmarkResult.get(),
              "Sample audio is missing from this build. Reinstall a complete Nolt package.");
    EXPECT_TRUE(ai.transcriptions.empty());

    writeSample("ami-es2002a-speaker-b-75-195", "txt", "remote control");
    ai.transcriptionAnswers.push_back(std::unexpected(AIError::providerMessage("The model is not downloaded.")));
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::parakeetV3);
    EXPECT_EQ(model->speechBenchmarkResult.get(), "Sample transcription failed: The model is not downloaded.");
    EXPECT_FALSE(model->speechBenchmarkTranscript.get());
    EXPECT_FALSE(model->speechBenchmarkRunning.get());
}

// The samples the build makes with speech synthesis: four recordings that decode, and
// references that hold every key phrase of their fixtures.
TEST(SpeechBenchmarkSamples, TheBuildMakesEverySampleAndItsReference) {
#ifndef NOLT_SPEECH_SAMPLES_DIR
    GTEST_SKIP() << "this build makes no speech samples";
#else
    const std::filesystem::path folder = NOLT_SPEECH_SAMPLES_DIR;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio(disk);
    for (SpeechBenchmarkFixture fixture : {SpeechBenchmarkFixture::synthetic, SpeechBenchmarkFixture::amiMeeting,
                                           SpeechBenchmarkFixture::amiLeveled, SpeechBenchmarkFixture::amiHeadset}) {
        SCOPED_TRACE(std::string(fixture.recordingName()));
        auto reader = audio.open(folder / (std::string(fixture.recordingName()) + ".m4a"));
        // A sample that does not open ends the whole test, so the fixtures after it go unchecked.
        ASSERT_TRUE(reader.has_value());
        // Length over sample rate gives seconds: 480,000 samples at 48,000 are exactly 10.0 and
        // would fail, as the sample must be longer.
        EXPECT_GT(static_cast<double>((*reader)->length()) / (*reader)->sampleRate(), 10.0);
        const std::string reference = readFile(folder / (std::string(fixture.referenceName()) + ".txt"));
        // Scoring the reference against itself leaves the recording out of it. A recall below 1.0
        // means that a key phrase is absent from the reference, so even a perfect transcript could
        // not reach full recall.
        const TranscriptionBenchmark self = TranscriptionBenchmark::score(reference, reference, fixture.keyPhrases());
        EXPECT_GT(self.referenceWordCount, 30);
        EXPECT_EQ(self.keyFactRecall, 1.0);
    }
#endif
}

}  // namespace
}  // namespace nolt::test

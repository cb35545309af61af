// The transcription benchmark: the sample lookup, which runs start, the order its state
// changes in, the scoring and the result text, and the samples the build makes.
#include "app/speech/SpeechBenchmark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/Subscriptions.h"
#include "app/speech/SpeechBenchmarkText.h"
#include "app/speech/TranscriptionBenchmark.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/FakeAIService.h"
#include "support/app/FakeMeetingWork.h"

namespace nolt::test {
namespace {

// Runs the benchmark against fake AI and meeting work, with sample files written to a temporary
// folder. A test writes its samples, queues the engine's answer if it needs one, calls benchmark()
// and then reads the published values and the requests the fake AI recorded.
class SpeechBenchmarkTest : public ::testing::Test {
protected:
    // The folder is created here on first use, so a test that writes nothing runs with no samples
    // folder at all.
    void writeSample(std::string_view name, std::string_view extension, std::string_view contents) {
        std::filesystem::create_directories(samples);
        writeFile(samples / (std::string(name) + "." + std::string(extension)), std::string(contents));
    }
    // Drives one run to its end on the manual loop, so the published values can be read as soon as
    // it returns. A timeout here is a fatal failure that leaves only this helper; the calling test
    // goes on.
    void benchmark(SpeechBenchmarkFixture fixture, SpeechBenchmarkEngine engine) {
        // Declared before the scope, so it outlives the task that sets it.
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(benchmarks.runSpeechBenchmark(fixture, engine), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 30));
    }

    // Declaration order matters: samples is built from scratch, and benchmarks from the members
    // above it, so it comes last and is destroyed first.
    TemporaryDirectory scratch;
    std::filesystem::path samples = scratch / "samples";
    ManualLoop loop;
    PosixFileSystem files;
    FakeAIService ai;
    FakeMeetingWork meetingWork;
    SpeechBenchmark benchmarks{
        {.loop = loop, .files = files, .ai = ai, .samples = samples, .meetingWork = meetingWork}};
};

// Both sample files exist, so the meeting work is the only thing left to stop the run. The refusal
// is silent: no request reaches the AI, and no result text is published.
TEST_F(SpeechBenchmarkTest, NoRunStartsWhileMeetingWorkRuns) {
    writeSample("synthetic-launch-meeting", "m4a", "audio");
    writeSample("synthetic-launch-meeting", "txt", "words");
    meetingWork.runs = true;
    benchmark(SpeechBenchmarkFixture::synthetic, SpeechBenchmarkEngine::whisper);
    EXPECT_TRUE(ai.transcriptions.empty());
    EXPECT_FALSE(benchmarks.speechBenchmarkResult.get());
    EXPECT_FALSE(benchmarks.speechBenchmarkRunning.get());
}

// The heard text lacks only "two" from the reference, which makes one deletion and no other error.
// The test follows that run from the request through the order of published values to the final
// text.
TEST_F(SpeechBenchmarkTest, ABenchmarkScoresTheEnginesTextAgainstTheReference) {
    const std::string reference = "Nora Bennett and Owen Harper launch on Tuesday for forty two thousand dollars";
    writeSample("synthetic-launch-meeting", "m4a", "audio");
    writeSample("synthetic-launch-meeting", "txt", reference);
    const std::string heard = "Nora Bennett and Owen Harper launch on Tuesday for forty thousand dollars";
    // The answer has to be queued before the run asks for it. Its two timed spans are the 2 passed
    // to the expected result text below.
    ai.transcriptionAnswers.push_back(
        TranscriptionResult{.text = heard, .timedSpans = {{0, 1, "Nora"}, {1, 2, "Owen"}}});
    std::vector<std::string> order;
    Subscriptions watching;
    // Empty values are skipped here and in the next observer, so clearing an old value would not
    // show up in the order.
    watching += benchmarks.speechBenchmarkTranscript.observe([&](const std::optional<std::string>& t) {
        if (t) order.push_back("transcript");
    });
    watching += benchmarks.speechBenchmarkResult.observe([&](const std::optional<std::string>& r) {
        if (r) order.push_back("result");
    });
    // This one records every change, and the expected list starts with "on", so subscribing must
    // not report the initial idle state.
    watching +=
        benchmarks.speechBenchmarkRunning.observe([&](bool running) { order.push_back(running ? "on" : "off"); });
    benchmark(SpeechBenchmarkFixture::synthetic, SpeechBenchmarkEngine::whisper);

    // The running flag drops last, so whoever waits for it to clear finds the transcript and the
    // result already there.
    EXPECT_EQ(order, (std::vector<std::string>{"on", "transcript", "result", "off"}));
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_EQ(ai.transcriptions[0].file, samples / "synthetic-launch-meeting.m4a");
    EXPECT_EQ(ai.transcriptions[0].choice, ModelChoice(AIProvider::whisper, "v2"));
    EXPECT_TRUE(ai.transcriptions[0].language.isAuto());
    EXPECT_EQ(ai.transcriptions[0].vocabulary, (std::vector<std::string>{"Nora Bennett", "Owen Harper"}));
    // The expected text is built from this score with the same formatter, so the comparison tests
    // that the run passes on the right values, not the wording. The deletion count checks the
    // score itself.
    const TranscriptionBenchmark score = TranscriptionBenchmark::score(
        reference, heard, SpeechBenchmarkFixture(SpeechBenchmarkFixture::synthetic).keyPhrases());
    EXPECT_EQ(score.deletions, 1);
    EXPECT_EQ(benchmarks.speechBenchmarkResult.get(),
              SpeechBenchmarkText::result(SpeechBenchmarkEngine::whisper, score, 2, 0));
    EXPECT_EQ(benchmarks.speechBenchmarkTranscript.get(), heard);
}

// The levelled recording's name ends in "-leveled" but its reference does not, so the run succeeds
// only if the two names are looked up separately. This engine is also asked for "en-US", where the
// Whisper run above leaves the language on auto.
TEST_F(SpeechBenchmarkTest, TheLevelledSampleSharesItsReferenceAndOnlyTheSyntheticOneHasVocabulary) {
    writeSample("ami-es2002a-75-195-leveled", "m4a", "audio");
    writeSample("ami-es2002a-75-195", "txt", "");
    benchmark(SpeechBenchmarkFixture::amiLeveled, SpeechBenchmarkEngine::systemSpeechRecognizer);
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_TRUE(ai.transcriptions[0].vocabulary.empty());
    EXPECT_EQ(ai.transcriptions[0].language, TranscriptionLanguage::code("en-US"));
    EXPECT_EQ(ai.transcriptions[0].choice, ModelChoice(AIProvider::onDevice, "auto"));
    // A reference without words: no word error.
    EXPECT_TRUE(
        benchmarks.speechBenchmarkResult.get()->starts_with("On-device (PocketSphinx) sample: 0.0% word error"));
}

// Three runs on one benchmark get one step further each: no files, a recording without its
// reference, then both files with an engine that fails. Each must end with its message and not
// leave the running flag set.
TEST_F(SpeechBenchmarkTest, MissingSamplesAndFailuresEndTheRunWithTheirText) {
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::whisperV3);
    EXPECT_EQ(benchmarks.speechBenchmarkResult.get(),
              "Sample audio is missing from this build. Reinstall a complete Nolt package.");
    // A recording alone is not enough: without the reference there is nothing to score against,
    // and the message is the same as for missing audio.
    writeSample("ami-es2002a-speaker-b-75-195", "m4a", "audio");
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::whisperV3);
    EXPECT_EQ(benchmarks.speechBenchmarkResult.get(),
              "Sample audio is missing from this build. Reinstall a complete Nolt package.");
    // Checked before the third run, this shows that neither incomplete sample got as far as the
    // engine.
    EXPECT_TRUE(ai.transcriptions.empty());

    writeSample("ami-es2002a-speaker-b-75-195", "txt", "remote control");
    ai.transcriptionAnswers.push_back(std::unexpected(AIError::providerMessage("The model is not downloaded.")));
    benchmark(SpeechBenchmarkFixture::amiHeadset, SpeechBenchmarkEngine::whisperV3);
    EXPECT_EQ(benchmarks.speechBenchmarkResult.get(), "Sample transcription failed: The model is not downloaded.");
    // A failed transcription publishes its message as the result but no transcript.
    EXPECT_FALSE(benchmarks.speechBenchmarkTranscript.get());
    EXPECT_FALSE(benchmarks.speechBenchmarkRunning.get());
}

// The samples the build makes with speech synthesis: four recordings that decode, and
// references that hold every key phrase of their fixtures.
TEST(SpeechBenchmarkSamples, TheBuildMakesEverySampleAndItsReference) {
#ifndef NOLT_SPEECH_SAMPLES_DIR
    // A build that does not define the samples folder skips this test, so the missing samples do
    // not count as a failure.
    GTEST_SKIP() << "this build makes no speech samples";
#else
    const std::filesystem::path folder = NOLT_SPEECH_SAMPLES_DIR;
    PosixFileSystem disk;
    FFmpegAudioFileOpener audio(disk);
    // The fixtures are listed by hand, so a new one is checked only once it is added here.
    for (SpeechBenchmarkFixture fixture : {SpeechBenchmarkFixture::synthetic, SpeechBenchmarkFixture::amiMeeting,
                                           SpeechBenchmarkFixture::amiLeveled, SpeechBenchmarkFixture::amiHeadset}) {
        SCOPED_TRACE(std::string(fixture.recordingName()));
        auto reader = audio.open(folder / (std::string(fixture.recordingName()) + ".m4a"));
        ASSERT_TRUE(reader.has_value());
        // The length is in frames; divided by the sample rate it gives seconds, and each recording
        // must last longer than ten.
        EXPECT_GT(static_cast<double>((*reader)->length()) / (*reader)->sampleRate(), 10.0);
        const std::string reference = readFile(folder / (std::string(fixture.referenceName()) + ".txt"));
        // Scoring the reference against itself leaves no recognition errors, so a recall below 1.0
        // can only mean that a key phrase is not found in the reference text.
        const TranscriptionBenchmark self = TranscriptionBenchmark::score(reference, reference, fixture.keyPhrases());
        EXPECT_GT(self.referenceWordCount, 30);
        EXPECT_EQ(self.keyFactRecall, 1.0);
    }
#endif
}

}  // namespace
}  // namespace nolt::test

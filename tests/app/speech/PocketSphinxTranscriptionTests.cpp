// The on-device transcription end to end with the real engines: a sentence spoken by
// espeak-ng in one pinned voice, decoded by FFmpeg, resampled and recognized by PocketSphinx
// with Debian's en-us model. Synthetic speech is recognized imperfectly, so the check is the
// share of the script's words that come back, not the exact text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/speech/LocalSpeechTranscriber.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "segments/AudioFixtures.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/speech/SpokenScript.h"

namespace nolt::test {
namespace {

using SpokenScript::wordsHeard;

class PocketSphinxTranscription : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("LC_ALL", "en_US.UTF-8", 1); }
    void TearDown() override { ::unsetenv("LC_ALL"); }

    // The script spoken by the pinned voice, with `silence` seconds before it, at 22,050 Hz.
    std::filesystem::path spoken(double silence) {
        const std::filesystem::path voice = folder_ / "voice.wav";
        runProgram("espeak-ng", SpokenScript::espeakArguments(voice.string()));
        const std::filesystem::path file = folder_ / "speech.wav";
        runProgram("sox", {voice.string(), file.string(), "pad", std::to_string(silence), "0.5"});
        return file;
    }

    TemporaryDirectory folder_;
    PosixFileSystem files_;
    FFmpegAudioFileOpener opener_{files_};
    PocketSphinxRecognizer recognizer_;
    ManualLoop loop_;
};

TEST_F(PocketSphinxTranscription, RecognizesMostWordsOfASpokenSentence) {
    LocalSpeechTranscriber transcriber(recognizer_, opener_);
    auto result = finishTask(loop_, transcriber.transcribe(spoken(1.0), "auto", {"Nolt"}), 120);
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_GE(wordsHeard(result->text), 5u) << result->text;
    ASSERT_FALSE(result->timedSpans.empty());
    // The speech starts after the second of silence and ends within the file.
    EXPECT_GE(result->timedSpans.front().startSeconds, 0.8);
    EXPECT_LE(result->timedSpans.back().endSeconds, 6.5);
    EXPECT_EQ(result->language->storageValue(), "en-US");
}

TEST_F(PocketSphinxTranscription, ASentenceAcrossThePieceSeamIsHeardOnTheFilesClock) {
    // 47 s of silence puts the sentence across the 50 s seam; both pieces are recognized and
    // every passage lies where the speech is, the second piece's on the file's clock too.
    LocalSpeechTranscriber transcriber(recognizer_, opener_);
    const std::filesystem::path file = spoken(47.0);
    auto result = finishTask(loop_, transcriber.transcribe(file, "en-US", {}), 120);
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_GE(wordsHeard(result->text), 3u) << result->text;
    ASSERT_FALSE(result->timedSpans.empty());
    EXPECT_GE(result->timedSpans.front().startSeconds, 46.5);
    const double seconds = decodeAll(file).seconds();
    for (const TimedText& passage : result->timedSpans) EXPECT_LE(passage.endSeconds, seconds) << passage.text;
}

TEST_F(PocketSphinxTranscription, AMissingModelIsReportedAsUnavailable) {
    PocketSphinxRecognizer missing(folder_ / "no-model");
    LocalSpeechTranscriber transcriber(missing, opener_);
    auto result = finishTask(loop_, transcriber.transcribe(spoken(0.2), "auto", {}), 120);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), LocalSpeechError::of(LocalSpeechError::Kind::unavailable));
}

}  // namespace
}  // namespace nolt::test

// The file transcription rules of the on-device recognizer, over a silent recording of any
// length and a scripted recognizer: pieces of at most 50 s, hints, locales, passages, and
// failures that return nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "SpeechFakes.h"
#include "app/speech/LocalSpeechTranscriber.h"
#include "core/async/ManualLoop.h"
#include "support/FinishTask.h"

namespace nolt::test {
namespace {

using Result = std::expected<TranscriptionResult, LocalSpeechError>;

std::vector<RecognizedWord> oneWord(int piece) { return {{"piece" + std::to_string(piece), 1.0, 0.5}}; }

class LocalSpeechTranscriberTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("LC_ALL", "en_GB.UTF-8", 1); }
    void TearDown() override { ::unsetenv("LC_ALL"); }

    Result transcribe(std::int64_t frames, double rate, ScriptedRecognizer& recognizer, std::string locale = "auto",
                      std::vector<std::string> vocabulary = {}, std::string file = "meeting.m4a") {
        SyntheticAudioOpener opener(frames, rate);
        LocalSpeechTranscriber transcriber(recognizer, opener);
        return finishTask(loop_, transcriber.transcribe(file, std::move(locale), std::move(vocabulary)));
    }

    ManualLoop loop_;
};

TEST_F(LocalSpeechTranscriberTest, CutsTheFileIntoPiecesOfFiftySecondsOnItsOwnClock) {
    struct Case {
        double seconds;
        double rate;
        std::vector<std::size_t> pieceSamples;
    };
    const std::vector<Case> cases = {
        {50.0, 16000, {800000}},         {50.1, 16000, {800000, 1600}}, {120.0, 16000, {800000, 800000, 320000}},
        {60.0, 48000, {800000, 160000}}, {3.0, 22050, {48000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.seconds << " s at " << test.rate);
        ScriptedRecognizer recognizer(oneWord);
        Result result = transcribe(static_cast<std::int64_t>(test.seconds * test.rate), test.rate, recognizer);
        ASSERT_TRUE(result.has_value()) << result.error().message();
        EXPECT_EQ(recognizer.pieceSamples, test.pieceSamples);
        ASSERT_EQ(result->timedSpans.size(), test.pieceSamples.size());
        for (std::size_t piece = 0; piece < test.pieceSamples.size(); ++piece) {
            EXPECT_DOUBLE_EQ(result->timedSpans[piece].startSeconds, 50.0 * static_cast<double>(piece) + 1.0);
            EXPECT_DOUBLE_EQ(result->timedSpans[piece].endSeconds, 50.0 * static_cast<double>(piece) + 1.5);
            EXPECT_EQ(result->timedSpans[piece].text, "piece" + std::to_string(piece));
        }
        EXPECT_FALSE(result->boostedTerms.has_value());
    }
}

TEST_F(LocalSpeechTranscriberTest, PassesAtMostTheFirstHundredTermsAsHints) {
    std::vector<std::string> many;
    for (int i = 0; i < 150; ++i) many.push_back("term" + std::to_string(i));
    ScriptedRecognizer recognizer(oneWord);
    ASSERT_TRUE(transcribe(16000 * 60, 16000, recognizer, "auto", many).has_value());
    ASSERT_EQ(recognizer.pieceHints.size(), 2u);
    for (const auto& hints : recognizer.pieceHints) {
        ASSERT_EQ(hints.size(), 100u);
        EXPECT_EQ(hints.front(), "term0");
        EXPECT_EQ(hints.back(), "term99");
    }

    ScriptedRecognizer none(oneWord);
    ASSERT_TRUE(transcribe(16000, 16000, none).has_value());
    EXPECT_TRUE(none.pieceHints.at(0).empty());
}

TEST_F(LocalSpeechTranscriberTest, ResolvesTheLocaleOrSaysWhichOneIsMissing) {
    struct Case {
        std::string locale;
        std::optional<std::string> language;  // none: unsupportedLocale with the identifier
        std::string identifier;
    };
    const std::vector<Case> cases = {
        {"auto", "en-GB", ""},  // the user's current locale
        {"en-US", "en-US", ""},
        {"Auto", std::nullopt, "Auto"},  // only the exact text selects the current locale
        {"de-DE", std::nullopt, "de-DE"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.locale);
        ScriptedRecognizer recognizer(oneWord);
        Result result = transcribe(16000, 16000, recognizer, test.locale);
        if (test.language) {
            ASSERT_TRUE(result.has_value()) << result.error().message();
            EXPECT_EQ(result->language->storageValue(), *test.language);
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), LocalSpeechError::unsupportedLocale(test.identifier));
            EXPECT_TRUE(recognizer.pieceSamples.empty());
        }
    }
    EXPECT_EQ(LocalSpeechError::unsupportedLocale("de-DE").message(),
              "On-device speech recognition is unavailable for de-DE on this computer. Choose another locale or an "
              "API transcription provider.");
}

TEST_F(LocalSpeechTranscriberTest, JoinsPieceTextsWithLineFeedsAndSkipsSilentPieces) {
    ScriptedRecognizer recognizer([](int piece) -> std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> {
        if (piece == 0) return std::vector<RecognizedWord>{};
        return std::vector<RecognizedWord>{{"hello", 0.5, 0.4}, {"there", 1.0, 0.4}};
    });
    Result result = transcribe(16000 * 150, 16000, recognizer);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "hello there\nhello there");
    ASSERT_EQ(result->timedSpans.size(), 2u);
    EXPECT_DOUBLE_EQ(result->timedSpans[0].startSeconds, 50.5);
    EXPECT_DOUBLE_EQ(result->timedSpans[1].endSeconds, 101.4);
}

TEST_F(LocalSpeechTranscriberTest, FailuresReturnNothingOfEarlierPieces) {
    ScriptedRecognizer unreadable(oneWord);
    Result missing = transcribe(16000, 16000, unreadable, "auto", {}, "missing");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().kind, LocalSpeechError::Kind::audioFile);
    EXPECT_EQ(missing.error().message(), "Nolt could not open a recording: No such file.");

    ScriptedRecognizer empty(oneWord);
    Result zero = transcribe(0, 16000, empty);
    ASSERT_FALSE(zero.has_value());
    EXPECT_EQ(zero.error(), LocalSpeechError::of(LocalSpeechError::Kind::invalidAudio));
    EXPECT_TRUE(empty.pieceSamples.empty());
    EXPECT_EQ(zero.error().message(), "The audio file has no readable duration. Try an M4A, MP3, or WAV recording.");

    ScriptedRecognizer failing([](int piece) -> std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> {
        if (piece == 1) return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "decode"});
        return oneWord(piece);
    });
    Result failed = transcribe(16000 * 120, 16000, failing);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), LocalSpeechError::of(LocalSpeechError::Kind::unavailable));
    EXPECT_EQ(failing.pieceSamples.size(), 2u);
}

TEST_F(LocalSpeechTranscriberTest, AStopEndsTheTranscriptionBeforeTheNextPiece) {
    ScriptedRecognizer recognizer(oneWord);
    SyntheticAudioOpener opener(16000 * 120, 16000);
    LocalSpeechTranscriber transcriber(recognizer, opener);
    std::optional<Result> result;
    TaskScope scope(loop_);
    scope.spawn(storeResult(transcriber.transcribe("meeting.m4a", "auto", {}), result));
    scope.stopAll();
    ASSERT_TRUE(loop_.runUntil([&] { return result.has_value(); }, kServicePatience));
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), LocalSpeechError::of(LocalSpeechError::Kind::cancelled));
    EXPECT_TRUE(recognizer.pieceSamples.empty());
}

// Loading the recognizer's model takes about half a second, freeing it a while: the model stays
// loaded from one transcription to the next, finished or failed, all recognized on one thread
// of the transcriber's, and is released once, on that thread, when the transcriber goes; also
// when a transcription was given up while a piece was recognized (its task destroyed at quit).
TEST_F(LocalSpeechTranscriberTest, TheModelStaysLoadedBetweenRunsAndIsReleasedWhereItRanAtTheEnd) {
    // 120 s are three pieces: the second run fails in its first piece.
    ScriptedRecognizer recognizer([](int piece) -> std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> {
        if (piece == 3) return std::unexpected(SpeechRecognizerError{SpeechRecognizerError::Kind::failed, "decode"});
        return oneWord(piece);
    });
    SyntheticAudioOpener opener(16000 * 120, 16000);
    {
        LocalSpeechTranscriber transcriber(recognizer, opener);
        for (const bool succeeds : {true, false, true}) {
            EXPECT_EQ(finishTask(loop_, transcriber.transcribe("meeting.m4a", "auto", {})).has_value(), succeeds);
            EXPECT_TRUE(recognizer.releasedOn.empty());
        }
    }
    ASSERT_EQ(recognizer.recognizedOn.size(), 7u);
    EXPECT_NE(recognizer.recognizedOn[0], std::this_thread::get_id());
    for (const std::thread::id thread : recognizer.recognizedOn) EXPECT_EQ(thread, recognizer.recognizedOn[0]);
    ASSERT_EQ(recognizer.releasedOn.size(), 1u);
    EXPECT_EQ(recognizer.releasedOn[0], recognizer.recognizedOn[0]);

    std::atomic<bool> recognizing = false;
    std::atomic<bool> goOn = false;
    ScriptedRecognizer held([&](int piece) -> std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> {
        recognizing = true;
        loop_.post([] {});  // wakes the test's wait
        while (!goOn) std::this_thread::yield();
        return oneWord(piece);
    });
    bool entered = false;
    {
        LocalSpeechTranscriber transcriber(held, opener);
        std::optional<Result> result;
        {
            TaskScope scope(loop_);
            scope.spawn(storeResult(transcriber.transcribe("meeting.m4a", "auto", {}), result));
            entered = loop_.runUntil([&] { return recognizing.load(); }, kServicePatience);
        }
        goOn = true;
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(held.pieceSamples.size(), 1u);
    ASSERT_EQ(held.releasedOn.size(), 1u);
    EXPECT_EQ(held.releasedOn[0], held.recognizedOn[0]);
    EXPECT_NE(held.releasedOn[0], std::this_thread::get_id());
}

TEST(LocalSpeechTimedSpans, ClosesPassagesAtPausesLengthSentenceEndsAndTheLastWord) {
    struct Case {
        std::string name;
        std::vector<RecognizedWord> words;
        std::vector<TimedText> spans;
    };
    const std::vector<Case> cases = {
        {"a sentence end under 3 s does not close",
         {{"Hi.", 0, 1}, {"there", 1.5, 0.5}, {"friend.", 2.5, 1}},
         {{10, 13.5, "Hi. there friend."}}},
        {"a sentence end after 3 s closes",
         {{"one", 0, 1}, {"two.", 2.5, 1}, {"three", 4, 1}},
         {{10, 13.5, "one two."}, {14, 15, "three"}}},
        {"12 s close a passage without a sentence end",
         {{"a", 0, 3}, {"b", 3.5, 3}, {"c", 9, 3}, {"d", 13, 1}},
         {{10, 22, "a b c"}, {23, 24, "d"}}},
        {"a pause of 3 s closes before the next word",
         {{"one", 0, 1}, {"two", 1.2, 0.8}, {"three", 5, 1}, {"four", 6.5, 1}},
         {{10, 12, "one two"}, {15, 17.5, "three four"}}},
        {"a pause under 3 s does not close", {{"one", 0, 1}, {"two", 3.9, 1}}, {{10, 14.9, "one two"}}},
        {"no words", {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<TimedText> spans = LocalSpeechTranscriber::timedSpans(test.words, 10);
        ASSERT_EQ(spans.size(), test.spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_DOUBLE_EQ(spans[i].startSeconds, test.spans[i].startSeconds);
            EXPECT_DOUBLE_EQ(spans[i].endSeconds, test.spans[i].endSeconds);
            EXPECT_EQ(spans[i].text, test.spans[i].text);
        }
    }
}

}  // namespace
}  // namespace nolt::test

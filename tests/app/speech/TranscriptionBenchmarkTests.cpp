// Scoring a transcription against its reference, and the engines the benchmark offers.
#include <gtest/gtest.h>

#include "app/speech/SpeechBenchmarkEngine.h"
#include "app/speech/TranscriptionBenchmark.h"

namespace nolt::test {
namespace {

// Both texts are compared as words without regard to case, accents or punctuation, so the first
// case has no errors at all.
TEST(TranscriptionBenchmark, CountsWordErrorsAndFoundPhrases) {
    struct Case {
        std::string reference;
        std::string hypothesis;
        std::vector<std::string> keyFacts;
        // The numbers are the reference's word count, all errors, changed, missed and extra words,
        // then the share of key phrases found.
        TranscriptionBenchmark expected;
    };
    // "the Remote-Control was" counts as four words, so against "x" it has one changed and three
    // extra. One of its two phrases is found, hence 0.5. "remote and control" does not count, as a
    // phrase's words must be adjacent. Phrases of punctuation alone are left out, and with none
    // left the share is 1.
    const std::vector<Case> cases = {
        {"Café, the REMOTE control!", "cafe the remote control", {}, {4, 0, 0, 0, 0, 1}},
        {"a b c", "a x c", {}, {3, 1, 1, 0, 0, 1}},
        {"a b c", "a c", {}, {3, 1, 0, 1, 0, 1}},
        {"a c", "a b c", {}, {2, 1, 0, 0, 1, 1}},
        {"", "one two three four five", {}, {0, 5, 0, 0, 5, 1}},
        {"one two three four", "", {}, {4, 4, 0, 4, 0, 1}},
        {"x", "the Remote-Control was", {"remote control", "whiteboard"}, {1, 4, 1, 0, 3, 0.5}},
        {"x", "remote and control", {"remote control"}, {1, 3, 1, 0, 2, 0}},
        {"x", "x", {"...", "!"}, {1, 0, 0, 0, 0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reference + " / " + test.hypothesis);
        EXPECT_EQ(TranscriptionBenchmark::score(test.reference, test.hypothesis, test.keyFacts), test.expected);
    }
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

// The flag adds one engine to the four that are there either way.
TEST(SpeechBenchmarkEngine, OffersTheEnginesThisComputerHas) {
    const auto linux = SpeechBenchmarkEngine::available(false);
    ASSERT_EQ(linux.size(), 4u);
    EXPECT_EQ(linux.front(), SpeechBenchmarkEngine::systemSpeechRecognizer);
    EXPECT_EQ(linux.front().choice(), ModelChoice(AIProvider::onDevice, "auto"));
    EXPECT_EQ(SpeechBenchmarkEngine::available(true).size(), 5u);
    // Runs over the longer list, so each engine's text is shown to lead back to the same engine.
    for (const auto engine : SpeechBenchmarkEngine::available(true)) {
        EXPECT_EQ(SpeechBenchmarkEngine::fromText(engine.text()), engine);
    }
    EXPECT_EQ(SpeechBenchmarkEngine(SpeechBenchmarkEngine::whisper).choice(), ModelChoice(AIProvider::whisper, "v2"));
    EXPECT_FALSE(SpeechBenchmarkEngine::fromText("parakeet v2"));
}

}  // namespace
}  // namespace nolt::test

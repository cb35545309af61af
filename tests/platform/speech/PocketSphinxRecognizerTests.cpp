// PocketSphinx with Debian's en-us model on audio without speech: nothing is heard and nothing
// fails, however short the piece; and which locales its model serves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/speech/PocketSphinxRecognizer.h"

namespace nolt::test {
namespace {

TEST(PocketSphinxRecognizer, HearsNoWordsWhereNoneWereSpoken) {
    PocketSphinxRecognizer recognizer;
    std::vector<float> tone(SpeechRecognizer::kSampleRate * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 16000.0));
    }
    const std::vector<std::vector<float>> cases = {
        {},
        std::vector<float>(100, 0.0f),
        std::vector<float>(SpeechRecognizer::kSampleRate * 3, 0.0f),
    };
    for (const auto& samples : cases) {
        SCOPED_TRACE(samples.size());
        const auto words = recognizer.recognize(samples, {});
        ASSERT_TRUE(words.has_value()) << words.error().detail;
        EXPECT_TRUE(words->empty());
    }
    // A steady tone may be heard as a word or two, but the decoder takes it and its times stay in the audio.
    const auto heard = recognizer.recognize(tone, {});
    ASSERT_TRUE(heard.has_value());
    for (const RecognizedWord& word : *heard) EXPECT_LE(word.startSeconds + word.durationSeconds, 2.05) << word.text;
}

TEST(PocketSphinxRecognizer, ServesEnglishLocales) {
    PocketSphinxRecognizer recognizer;
    for (const char* locale : {"en_US", "en-GB", "en"}) EXPECT_TRUE(recognizer.supportsLocale(locale)) << locale;
    for (const char* locale : {"de_DE", "fr", "", "Auto"}) EXPECT_FALSE(recognizer.supportsLocale(locale)) << locale;
}

}  // namespace
}  // namespace nolt::test

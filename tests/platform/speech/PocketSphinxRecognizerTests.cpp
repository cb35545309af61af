// PocketSphinx with Debian's en-us model on audio without speech: nothing is heard and nothing
// fails, however short the piece; which locales its model serves; and the times of words
// spoken after a pause, from the file recognizer (however much it heard before) and from the
// live stream, both on the recording's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/PocketSphinxStream.h"
#include "support/TestSupport.h"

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

// `text` spoken by espeak-ng as 16 kHz mono samples.
std::vector<float> spoken(const TemporaryDirectory& folder, const std::string& text) {
    const std::filesystem::path wave = folder / "line.wav";
    const std::filesystem::path raw = folder / "line.f32";
    const std::string command = "espeak-ng -v en-us -s 140 -w '" + wave.string() + "' '" + text +
                                "' && ffmpeg -loglevel error -y -i '" + wave.string() + "' -ar 16000 -ac 1 -f f32le '" +
                                raw.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples(std::filesystem::file_size(raw) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

TEST(PocketSphinxRecognizer, TimesTheWordsOfEachUtteranceOnTheRecordingsClock) {
    TemporaryDirectory folder;
    // Two sentences, each after three seconds of silence: each is an utterance of its own.
    std::vector<float> audio(16000 * 3, 0.0F);
    std::vector<double> starts;
    for (const char* text : {"the meeting will start at ten tomorrow morning", "the budget review follows at noon"}) {
        starts.push_back(static_cast<double>(audio.size()) / 16000);
        const std::vector<float> line = spoken(folder, text);
        audio.insert(audio.end(), line.begin(), line.end());
        audio.resize(audio.size() + 16000 * 3, 0.0F);
    }
    const double secondEnd = static_cast<double>(audio.size()) / 16000 - 3;

    // The same recognizer hears the audio twice, the second time on the audio's own clock too,
    // not after the audio it heard before; and a third time after its decoder was released,
    // which it loads again.
    PocketSphinxRecognizer recognizer;
    for (int hearing = 0; hearing < 3; ++hearing) {
        SCOPED_TRACE(hearing);
        if (hearing == 2) recognizer.release();
        const auto words = recognizer.recognize(audio, {});
        ASSERT_TRUE(words.has_value());
        ASSERT_FALSE(words->empty());
        EXPECT_NEAR(words->front().startSeconds, starts[0], 0.5);
        EXPECT_LE(words->back().startSeconds + words->back().durationSeconds, secondEnd + 0.5);
        const auto second = std::find_if(words->begin(), words->end(),
                                         [&](const RecognizedWord& word) { return word.startSeconds > starts[1] - 1; });
        ASSERT_NE(second, words->end());
        EXPECT_NEAR(second->startSeconds, starts[1], 0.5);
    }

    // The live stream, given 0.1 s at a time after a jump to 100 s on its clock.
    auto stream = PocketSphinxStream::open();
    ASSERT_TRUE(stream.has_value());
    std::vector<PocketSphinxStream::Result> finals;
    for (std::size_t at = 0; at < audio.size(); at += 1600) {
        const std::size_t count = std::min<std::size_t>(1600, audio.size() - at);
        const std::optional<double> start = at == 0 ? std::optional<double>(100) : std::nullopt;
        auto heard = (*stream)->process(std::span(audio).subspan(at, count), start);
        ASSERT_TRUE(heard.has_value());
        for (const PocketSphinxStream::Result& result : *heard) {
            if (result.isFinal) finals.push_back(result);
        }
    }
    for (const PocketSphinxStream::Result& result : (*stream)->finish()) finals.push_back(result);
    ASSERT_EQ(finals.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(finals[i].start, 100 + starts[i], 0.5) << finals[i].text;
    EXPECT_LE(finals[1].end, 100 + secondEnd + 0.5);
}

}  // namespace
}  // namespace nolt::test

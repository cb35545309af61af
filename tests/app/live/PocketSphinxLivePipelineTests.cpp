// PocketSphinx's streaming decoder in a live source pipeline, on speech espeak-ng makes: the
// words come first as volatile text and then final, most of the spoken words are heard, and
// the final passages' times never go back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "app/live/LiveSourcePipeline.h"
#include "app/live/PocketSphinxLiveEngine.h"
#include "core/base/SystemClock.h"
#include "platform/speech/PocketSphinxDecoder.h"

namespace nolt::test {
namespace {

// The 16-bit mono samples of a RIFF WAVE file, with its rate.
std::pair<std::vector<float>, int> readWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        // Copying the bytes avoids a misaligned read, since a chunk may begin at any offset.
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const int rate = static_cast<int>(u32(24));
    // Chunks follow the 12-byte RIFF header, each with a 4-byte name and a 4-byte size before its
    // content. A format chunk of 16 bytes moves the position from 12 to 12 + 8 + 16 = 36.
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && std::string(bytes.data() + at, 4) != "data") at += 8 + u32(at + 4);
    std::vector<float> samples;
    // Samples run from behind the data chunk's header to the end of the file; the chunk's own size
    // is not used. An odd last byte is left out.
    for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        // Dividing by 32768 maps -32768 to -1.0 and keeps 32767 just below 1.0.
        samples.push_back(sample / 32768.0f);
    }
    return {samples, rate};
}

TEST(PocketSphinxLivePipeline, HearsEspeakSpeechVolatileFirstThenFinal) {
    const std::string script = "the meeting will start at ten o'clock tomorrow morning";
    // The process id keeps test processes running side by side from writing the same file.
    const std::filesystem::path wave =
        std::filesystem::temp_directory_path() / ("nolt-live-speech-" + std::to_string(::getpid()) + ".wav");
    // The script stands in double quotes because the apostrophe in "o'clock" would end a
    // single-quoted argument.
    const std::string command = "espeak-ng -v en-us+f2 -s 140 -w '" + wave.string() + "' \"" + script + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto [speech, rate] = readWave(wave);
    std::filesystem::remove(wave);
    // More than one second of sound: for mono audio, the rate is the number of samples in a
    // second.
    ASSERT_GT(speech.size(), static_cast<std::size_t>(rate));
    // A second of silence after the speech ends its utterance, as a pause does.
    speech.resize(speech.size() + static_cast<std::size_t>(rate), 0.0f);

    std::unique_ptr<LiveTranscriptEngine> engine =
        PocketSphinxLiveEngine::make("en_US", PocketSphinxDecoder::defaultModelFolder());
    ASSERT_TRUE(engine);
    auto recognizer = engine->makeRecognizer(AudioArtifact::Source::system);
    ASSERT_TRUE(recognizer);
    std::mutex mutex;
    std::vector<LivePipelineEvent> events;
    auto handoff = std::make_shared<LiveAudioHandoff>(128);
    SystemClock clock;
    // The callback and the checks at the end share the event list, so both take the mutex.
    LiveSourcePipeline pipeline(handoff, std::move(*recognizer), clock, [&](LivePipelineEvent event) {
        const std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    });
    pipeline.run();
    const std::size_t block = static_cast<std::size_t>(rate) / 10;
    for (std::size_t at = 0; at < speech.size(); at += block) {
        // The last block may be shorter than a tenth of a second, and its duration below is worked
        // out from this count.
        const std::size_t count = std::min(block, speech.size() - at);
        PCMBuffer buffer(rate, 1, static_cast<std::int64_t>(count));
        std::copy_n(speech.begin() + static_cast<std::ptrdiff_t>(at), count, buffer.buffer(0).begin());
        // The stream begins at 3.0 s on the session clock, so a recognizer that counted from its
        // own zero would fail the start check below.
        handoff->offer({CaptureBuffer{buffer, std::nullopt}, 3.0 + static_cast<double>(at) / rate,
                        static_cast<double>(count) / rate});
        // Captured audio arrives in real time; a little faster keeps the test short.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pipeline.finishInput();
    // Waits at most 3000 times 10 ms, about 30 s, and stops as soon as the pipeline is done.
    for (int i = 0; i < 3000 && !pipeline.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(pipeline.done());
    // A dropped block would lose words before the decoder heard them, so this tells a full handoff
    // from poor recognition.
    EXPECT_EQ(handoff->counts().dropped, 0);

    const std::lock_guard lock(mutex);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, LivePipelineEvent::Kind::ready);
    EXPECT_EQ(events.back().kind, LivePipelineEvent::Kind::finished);
    bool volatileSeen = false;
    bool volatileBeforeFinal = false;
    double lastEnd = 0;
    std::string heard;
    for (const LivePipelineEvent& event : events) {
        if (event.kind != LivePipelineEvent::Kind::result) continue;
        const LiveRecognizerResult& result = event.result;
        EXPECT_LE(result.passage.start, result.passage.end);
        EXPECT_GE(result.passage.start, 3.0) << "times are on the session clock";
        if (!result.isFinal) {
            volatileSeen = true;
            continue;
        }
        // Stays true once a final has followed some volatile text; it does not pair each final
        // with its own volatile passage.
        volatileBeforeFinal = volatileBeforeFinal || volatileSeen;
        // The small tolerance allows for rounding where one passage starts at the end of the one
        // before.
        EXPECT_GE(result.passage.start, lastEnd - 1e-9) << "final times never go back";
        lastEnd = result.passage.end;
        heard += " " + result.passage.text;
    }
    EXPECT_TRUE(volatileBeforeFinal) << "volatile text comes before the final words";
    std::set<std::string> spoken;
    std::istringstream words(script);
    for (std::string word; words >> word;) spoken.insert(word);
    std::size_t matched = 0;
    std::istringstream got(heard);
    std::set<std::string> seen;
    for (std::string word; got >> word;) {
        // A word counts once however often it is heard, so a repeated "the" cannot raise the
        // score.
        if (spoken.contains(word) && seen.insert(word).second) ++matched;
    }
    // The script has nine different words, so five must be heard: 5 * 2 = 10 reaches 9, while 4 *
    // 2 = 8 does not.
    EXPECT_GE(matched * 2, spoken.size()) << "heard:" << heard;
}

}  // namespace
}  // namespace nolt::test

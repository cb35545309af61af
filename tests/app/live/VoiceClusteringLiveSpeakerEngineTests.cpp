// The live speaker engine on espeak-ng speech: two voices taking turns keep two slots of their
// own from turn to turn, also when one comes back after more than the clustering's window, frames follow each other
// from frame 0 of each stream, silence has no active slot, and nothing comes before prepare().
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/live/LiveSpeakerTimeline.h"
#include "app/live/VoiceClusteringLiveSpeakerEngine.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

// `text` spoken by espeak-ng's `voice`, as 16 kHz mono samples.
std::vector<float> speak(const TemporaryDirectory& folder, const std::string& voice, const std::string& text) {
    const std::filesystem::path wave = folder / "line.wav";
    const std::filesystem::path raw = folder / "line.f32";
    const std::string command = "espeak-ng -v " + voice + " -s 140 -w '" + wave.string() + "' \"" + text +
                                "\" && ffmpeg -loglevel error -y -i '" + wave.string() +
                                "' -ar 16000 -ac 1 -f f32le '" + raw.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples(std::filesystem::file_size(raw) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

struct Turn {
    double start;
    double end;
    char voice;
};

// Feeds `samples` in chunks of 0.1 s, as the capture hands them over, into `timeline`.
void feed(LiveSpeakerEngine& engine, const std::vector<float>& samples, LiveSpeakerTimeline& timeline,
          std::int64_t& nextFrame) {
    for (std::size_t at = 0; at < samples.size(); at += 1600) {
        const std::size_t count = std::min<std::size_t>(1600, samples.size() - at);
        const std::optional<LiveSpeakerPrediction> prediction = engine.process(std::span(samples).subspan(at, count));
        if (!prediction) continue;
        EXPECT_EQ(prediction->startFrame, nextFrame);
        EXPECT_DOUBLE_EQ(prediction->frameSeconds, static_cast<double>(0.08F));
        ASSERT_EQ(prediction->probabilities.size() % 4, 0U);
        nextFrame += static_cast<std::int64_t>(prediction->probabilities.size() / 4);
        timeline.append(static_cast<double>(prediction->startFrame) * prediction->frameSeconds,
                        prediction->frameSeconds, prediction->probabilities, "e");
    }
}

TEST(VoiceClusteringLiveSpeakerEngine, KeepsTwoVoicesTakingTurnsApart) {
    TemporaryDirectory folder;
    const std::string opening = "Good morning everyone, thanks for joining the planning meeting about the new release.";
    struct Case {
        const char* name;
        std::vector<std::pair<char, std::string>> lines;
        // Silence after each turn, in seconds.
        double pause;
    };
    // Short pauses; and the same words by both voices with long pauses, where a voice comes
    // back after more than the clustering's window.
    const std::vector<Case> cases{
        {"short pauses",
         {{'A', opening},
          {'B', "Happy to be here. I reviewed the budget and the schedule looks tight but possible."},
          {'A', "Then let us agree on the first milestone before the end of this week."},
          {'B', "That works for me, I will send the notes to the whole team this afternoon."}},
         0.4},
        {"the same words, long pauses", {{'A', opening}, {'B', opening}, {'A', opening}, {'B', opening}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> talk(16000 * 2, 0.0F);
        std::vector<Turn> turns;
        for (const auto& [voice, text] : c.lines) {
            const std::vector<float> spoken = speak(folder, voice == 'A' ? "en-us+f2" : "en-us+m3", text);
            const double start = static_cast<double>(talk.size()) / 16000;
            talk.insert(talk.end(), spoken.begin(), spoken.end());
            turns.push_back({start, static_cast<double>(talk.size()) / 16000, voice});
            talk.resize(talk.size() + static_cast<std::size_t>(16000 * c.pause), 0.0F);
        }
        talk.resize(talk.size() + 16000 * 3, 0.0F);  // the last turn's frames settle

        VoiceClusteringLiveSpeakerEngine engine;
        ASSERT_TRUE(engine.prepare(false));
        LiveSpeakerTimeline timeline;
        std::int64_t nextFrame = 0;
        feed(engine, talk, timeline, nextFrame);

        std::map<char, std::set<std::string>> heard;
        for (const Turn& turn : turns) {
            const std::optional<std::string> voice = timeline.voice(turn.start + 0.5, turn.end - 0.5);
            ASSERT_TRUE(voice) << turn.start;
            heard[turn.voice].insert(*voice);
        }
        ASSERT_EQ(heard['A'].size(), 1U);
        ASSERT_EQ(heard['B'].size(), 1U);
        EXPECT_NE(*heard['A'].begin(), LiveSpeakerTimeline::kUnassigned);
        EXPECT_NE(*heard['B'].begin(), LiveSpeakerTimeline::kUnassigned);
        EXPECT_NE(*heard['A'].begin(), *heard['B'].begin());
    }
}

TEST(VoiceClusteringLiveSpeakerEngine, SettlesSilenceWithoutAVoiceAndStartsAgainAfterAReset) {
    VoiceClusteringLiveSpeakerEngine engine;
    const std::vector<float> silence(16000 * 6, 0.0F);
    LiveSpeakerTimeline timeline;
    std::int64_t nextFrame = 0;
    feed(engine, silence, timeline, nextFrame);
    EXPECT_EQ(nextFrame, 0) << "nothing before prepare()";

    ASSERT_TRUE(engine.prepare(false));
    feed(engine, silence, timeline, nextFrame);
    EXPECT_EQ(nextFrame, (16000 * 6 - VoiceClusteringLiveSpeakerEngine::kLagSamples) / 1280);
    for (const LiveSpeakerTimeline::Frame& frame : timeline.frames()) EXPECT_FALSE(frame.voice);

    engine.reset();
    timeline.clear();
    nextFrame = 0;
    feed(engine, silence, timeline, nextFrame);
    EXPECT_GT(nextFrame, 0);
}

}  // namespace
}  // namespace nolt::test

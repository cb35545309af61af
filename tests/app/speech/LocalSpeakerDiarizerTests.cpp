#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioFixtures.h"
#include "SilentRecordings.h"
#include "app/speech/LocalSpeakerDiarizer.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using Diarization = std::expected<std::vector<SpeakerTurn>, SpeakerDiarizationError>;

class ScriptedDiarizer final : public SpeakerDiarizationEngine {
public:
    explicit ScriptedDiarizer(std::vector<SpeakerSegment> segments) : segments_(std::move(segments)) {}
    std::vector<SpeakerSegment> diarize(std::span<const float> samples, std::stop_token) override {
        seenSamples = samples.size();
        return segments_;
    }
    std::size_t seenSamples = 0;

private:
    std::vector<SpeakerSegment> segments_;
};

TEST(LocalSpeakerDiarizer, ClampsDropsAndSortsTheTurns) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SpeakerSegment> segments{
        {"S2", 4.0, 6.0, 0.8f},         {"S1", -1.0, 2.0, std::numeric_limits<float>::infinity()},
        {"S2", 1.0, 3.0, std::nullopt}, {"S10", 1.0, 2.5, std::nullopt},
        {"S1", 1.0, 1.5, 0.5f},         {"S3", 12.0, 14.0, std::nullopt},  // wholly beyond the end
        {"S3", 9.0, 9.0, std::nullopt},                                    // no length
        {"S3", nan, 2.0, std::nullopt}, {"S1", 9.5, 11.0, std::nullopt},   // runs past the end
    };
    EXPECT_EQ(LocalSpeakerDiarizer::turns(segments, 10.0), (std::vector<SpeakerTurn>{{"S1", 0.0, 2.0, std::nullopt},
                                                                                     {"S1", 1.0, 1.5, 0.5f},
                                                                                     {"S10", 1.0, 2.5, std::nullopt},
                                                                                     {"S2", 1.0, 3.0, std::nullopt},
                                                                                     {"S2", 4.0, 6.0, 0.8f},
                                                                                     {"S1", 9.5, 10.0, std::nullopt}}));
    for (double duration : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(LocalSpeakerDiarizer::turns(segments, duration).empty()) << duration;
    }
}

TEST(LocalSpeakerDiarizer, KeepsAnEngineUntilReleasedAndRefusesTheUnavailableOnes) {
    int made = 0;
    test::SilentRecordings audio(2.0);
    LocalSpeakerDiarizer diarizer(audio, [&](SpeakerEngine engine) -> std::unique_ptr<SpeakerDiarizationEngine> {
        if (engine != SpeakerEngine::offlineVBx) return nullptr;
        ++made;
        return std::make_unique<ScriptedDiarizer>(std::vector<SpeakerSegment>{{"S1", 0.5, 1.5, std::nullopt}});
    });
    ManualLoop loop;
    Diarization first = test::finishTask(loop, diarizer.diarize("/r.m4a", SpeakerEngine::offlineVBx));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (std::vector<SpeakerTurn>{{"S1", 0.5, 1.5, std::nullopt}}));
    ASSERT_TRUE(test::finishTask(loop, diarizer.diarize("/r.m4a", SpeakerEngine::offlineVBx)).has_value());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(diarizer.isLoaded(SpeakerEngine::offlineVBx));
    diarizer.release(SpeakerEngine::offlineVBx);
    diarizer.release(SpeakerEngine::sortformer);
    EXPECT_FALSE(diarizer.isLoaded(SpeakerEngine::offlineVBx));
    ASSERT_TRUE(diarizer.prepare(SpeakerEngine::offlineVBx).has_value());
    EXPECT_EQ(made, 2);

    for (SpeakerEngine engine : {SpeakerEngine::lsEEND, SpeakerEngine::sortformer, SpeakerEngine::nemotron3}) {
        Diarization refused = test::finishTask(loop, diarizer.diarize("/r.m4a", engine));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().kind, SpeakerDiarizationError::Kind::unavailable);
        EXPECT_FALSE(diarizer.isLoaded(engine));
        EXPECT_FALSE(LocalSpeakerDiarizer::modelIsDownloaded(engine));
    }
    EXPECT_EQ(diarizer.prepare(SpeakerEngine::nemotron3).error().message(),
              "NVIDIA Nemotron 3 is not available on this computer. Choose Standard (VBx) in Settings.");
    EXPECT_TRUE(LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine::offlineVBx));

    Diarization unreadable = test::finishTask(loop, diarizer.diarize("/missing.m4a", SpeakerEngine::offlineVBx));
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error().message(), "Nolt could not open a recording: No such file.");
}

TEST(LocalSpeakerDiarizer, ThisPlatformHasTheStandardEngineAlone) {
    test::SilentRecordings audio(2.0);
    LocalSpeakerDiarizer diarizer(audio);
    EXPECT_TRUE(diarizer.prepare(SpeakerEngine::offlineVBx).has_value());
    for (SpeakerEngine engine : {SpeakerEngine::lsEEND, SpeakerEngine::sortformer, SpeakerEngine::nemotron3}) {
        EXPECT_EQ(diarizer.prepare(engine).error().kind, SpeakerDiarizationError::Kind::unavailable);
    }
}

TEST(LocalSpeakerDiarizer, FindsTwoVoicesInARecording) {
    // Two espeak-ng voices, A B A, written to one file and read back through FFmpeg.
    test::TemporaryDirectory folder;
    std::vector<std::string> parts;
    const std::tuple<const char*, const char*, const char*> lines[] = {
        {"en-us", "35", "Good morning everyone, thanks for joining the planning meeting about the new release."},
        {"en-us+f3", "70", "Happy to be here. I reviewed the budget and the schedule looks tight but possible."},
        {"en-us", "35", "Then let us agree on the first milestone before the end of this week."},
    };
    for (const auto& [voice, pitch, text] : lines) {
        parts.push_back((folder / ("part" + std::to_string(parts.size()) + ".wav")).string());
        test::runProgram("espeak-ng", {"-v", voice, "-p", pitch, "-w", parts.back(), text});
    }
    const std::filesystem::path talk = folder / "talk.wav";
    test::runProgram("sox", {parts[0], parts[1], parts[2], "-r", "16000", talk.string()});

    PosixFileSystem files;
    FFmpegAudioFileOpener audio(files);
    LocalSpeakerDiarizer diarizer(audio);
    ManualLoop loop;
    Diarization found = test::finishTask(loop, diarizer.diarize(talk, SpeakerEngine::offlineVBx), 120);
    ASSERT_TRUE(found.has_value()) << found.error().message();
    std::vector<std::string> order;
    for (const SpeakerTurn& turn : *found) {
        if (turn.endSeconds - turn.startSeconds < 1.0) continue;  // a word at a seam
        if (order.empty() || order.back() != turn.speakerID) order.push_back(turn.speakerID);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"S1", "S2", "S1"}));
}

TEST(SpeakerEngine, StoredTextsLabelsAndTheAutomaticChoice) {
    for (SpeakerEngine engine :
         {SpeakerEngine::offlineVBx, SpeakerEngine::lsEEND, SpeakerEngine::sortformer, SpeakerEngine::nemotron3}) {
        EXPECT_EQ(speakerEngineFromStoredText(storedText(engine)), engine);
    }
    EXPECT_EQ(storedText(SpeakerEngine::lsEEND), "lsEEND");
    EXPECT_EQ(displayName(SpeakerEngine::sortformer), "NVIDIA Sortformer");
    EXPECT_EQ(speakerEngineFromStoredText("vbx"), std::nullopt);
    EXPECT_EQ(settingsLabel(SpeakerEnginePreference::automatic), "Automatic (recommended)");
    EXPECT_EQ(speakerEnginePreferenceFromStoredText("offlineVBx"), SpeakerEnginePreference::offlineVBx);
    EXPECT_EQ(engineFor(SpeakerEnginePreference::automatic, false), SpeakerEngine::offlineVBx);
    EXPECT_EQ(engineFor(SpeakerEnginePreference::automatic, true), SpeakerEngine::nemotron3);
    EXPECT_EQ(engineFor(SpeakerEnginePreference::nemotron3, false), SpeakerEngine::nemotron3);
}

}  // namespace
}  // namespace nolt

// The whisper.cpp live engine over a model that hears "hello there" and takes a set share of
// the audio's time, with a fallback engine that keeps what it is given: volatile results every
// two seconds and a final at the pause while the model keeps up; a slow model hands the
// passage and all later audio to the fallback, clearing what it showed; and which engine a
// recording gets by its model file and language; and whisper.cpp itself with a tiny model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/live/WhisperLiveEngine.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using Source = AudioArtifact::Source;

// A model whose every run takes `share` of the audio's time on `clock`.
class TimedModels final : public NeuralSpeechEngine {
public:
    std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(
        const std::filesystem::path& file) override {
        ++loads;
        if (!std::filesystem::exists(file))
            return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::modelMissing, {}});
        return std::make_shared<Model>(*this);
    }
    bool knowsLanguage(std::string_view code) const override { return code == "en" || code == "de"; }

    double share = 0.05;
    double clock = 0;
    int loads = 0;
    int runs = 0;

private:
    class Model final : public NeuralSpeechModel {
    public:
        explicit Model(TimedModels& owner) : owner_(owner) {}
        bool isMultilingual() const override { return true; }
        std::expected<NeuralRecognition, NeuralSpeechError> recognize(const NeuralRecognitionRequest& request,
                                                                      std::stop_token) override {
            ++owner_.runs;
            owner_.clock += owner_.share * static_cast<double>(request.samples.size()) / 16000;
            return NeuralRecognition{.text = " hello there"};
        }

    private:
        TimedModels& owner_;
    };
};

// A fallback whose recognizers keep the audio they are given and say "from the fallback" at the end.
class KeepingEngine final : public LiveTranscriptEngine {
public:
    struct Heard {
        std::size_t samples = 0;
        std::optional<double> firstStart;
        bool started = false;
    };

    LiveModelAvailability checkAvailability() override { return {LiveModelAvailability::Kind::ready, {}}; }
    std::expected<std::unique_ptr<LiveRecognizer>, LivePauseReason> makeRecognizer(const Source&) override {
        return std::make_unique<Recognizer>(heard);
    }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();

private:
    class Recognizer final : public LiveRecognizer {
    public:
        explicit Recognizer(std::shared_ptr<Heard> heard) : heard_(std::move(heard)) {}
        std::expected<void, LivePauseReason> start() override {
            heard_->started = true;
            return {};
        }
        std::expected<void, LivePauseReason> append(std::span<const float> samples, std::optional<double> start,
                                                    std::vector<LiveRecognizerResult>&) override {
            if (heard_->samples == 0) heard_->firstStart = start;
            heard_->samples += samples.size();
            return {};
        }
        void finish(std::vector<LiveRecognizerResult>& results) override {
            results.push_back({.passage = {0, 1, "from the fallback"}, .isFinal = true, .settledThrough = 1.0});
        }

    private:
        std::shared_ptr<Heard> heard_;
    };
};

struct Fixture {
    TemporaryDirectory folder;
    TimedModels models;
    std::shared_ptr<KeepingEngine> fallback = std::make_shared<KeepingEngine>();

    std::filesystem::path model(const std::string& name) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << "weights";
        return file;
    }
    WhisperLiveEngine engine(std::filesystem::path file, std::string language = "en_US") {
        return WhisperLiveEngine({.speech = models,
                                  .modelFile = std::move(file),
                                  .language = std::move(language),
                                  .fallback = fallback,
                                  .seconds = [this] { return models.clock; },
                                  .threads = 1});
    }
};

// Three seconds of a loud tone after a jump to 50 s, then a second of silence, in 0.1 s blocks.
std::vector<LiveRecognizerResult> speakInto(LiveRecognizer& recognizer) {
    std::vector<LiveRecognizerResult> results;
    const std::vector<float> loud(1600, 0.3F);
    const std::vector<float> quiet(1600, 0.0F);
    for (int block = 0; block < 40; ++block) {
        const std::optional<double> start = block == 0 ? std::optional<double>(50) : std::nullopt;
        EXPECT_TRUE(recognizer.append(block < 30 ? loud : quiet, start, results));
    }
    recognizer.finish(results);
    return results;
}

TEST(WhisperLiveEngine, ShowsWhatTheModelHearsWhileItKeepsUp) {
    Fixture fixture;
    WhisperLiveEngine engine = fixture.engine(fixture.model("ggml-base.en.bin"));
    EXPECT_EQ(engine.checkAvailability().kind, LiveModelAvailability::Kind::ready);
    auto recognizer = engine.makeRecognizer(Source::system);
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE((*recognizer)->start());
    const std::vector<LiveRecognizerResult> results = speakInto(**recognizer);

    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].passage.text, "hello there");
    EXPECT_FALSE(results[0].isFinal);
    EXPECT_DOUBLE_EQ(results[0].passage.start, 50);
    EXPECT_EQ(results[1].passage.text, "hello there");
    EXPECT_TRUE(results[1].isFinal);
    EXPECT_NEAR(*results[1].settledThrough, 50 + 3 + WhisperLiveEngine::kPauseSeconds, 0.11);
    EXPECT_FALSE(fixture.fallback->heard->started);

    // A second source shares the loaded model.
    auto other = engine.makeRecognizer(Source::microphone);
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->start());
    EXPECT_EQ(fixture.models.loads, 1);
}

TEST(WhisperLiveEngine, HandsTheAudioToTheFallbackWhenTheModelIsTooSlow) {
    Fixture fixture;
    fixture.models.share = 0.5;
    WhisperLiveEngine engine = fixture.engine(fixture.model("ggml-base.bin"));
    auto recognizer = engine.makeRecognizer(Source::system);
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE((*recognizer)->start());
    const std::vector<LiveRecognizerResult> results = speakInto(**recognizer);

    // The first run was too slow: nothing of whisper.cpp's is shown, and the fallback got
    // every sample from the passage's start on.
    EXPECT_EQ(fixture.models.runs, 1);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].passage.text, "from the fallback");
    EXPECT_TRUE(fixture.fallback->heard->started);
    EXPECT_EQ(fixture.fallback->heard->firstStart, std::optional<double>(50));
    EXPECT_EQ(fixture.fallback->heard->samples, 40U * 1600U);
}

TEST(WhisperLiveEngine, ChoosesByTheModelFileAndTheLanguage) {
    Fixture fixture;
    struct Case {
        const char* name;
        std::string file;
        std::string language;
        LiveModelAvailability::Kind availability;
        bool whisper;
    };
    const std::vector<Case> cases{
        {"no model file: the fallback serves", "", "en_US", LiveModelAvailability::Kind::ready, false},
        {"a multilingual model hears German", "ggml-base.bin", "de_DE", LiveModelAvailability::Kind::ready, true},
        {"an English model does not", "ggml-base.en.bin", "de_DE", LiveModelAvailability::Kind::unsupported, false},
        {"a language whisper.cpp does not know", "ggml-base.bin", "tlh", LiveModelAvailability::Kind::unsupported,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhisperLiveEngine engine =
            fixture.engine(c.file.empty() ? fixture.folder / "missing.bin" : fixture.model(c.file), c.language);
        EXPECT_EQ(engine.checkAvailability().kind, c.availability);
        const int loads = fixture.models.loads;
        auto recognizer = engine.makeRecognizer(Source::system);
        if (c.availability == LiveModelAvailability::Kind::unsupported) {
            ASSERT_FALSE(recognizer);
            EXPECT_EQ(recognizer.error().kind, LivePauseReason::Kind::unsupportedLanguage);
            continue;
        }
        ASSERT_TRUE(recognizer);
        ASSERT_TRUE((*recognizer)->start());
        EXPECT_EQ(fixture.models.loads - loads, c.whisper ? 1 : 0);
    }
}

#ifdef NOLT_TINY_WHISPER_DIR
TEST(WhisperLiveEngine, RunsWhisperCppsOwnModel) {
    WhisperSpeechEngine speech;
    WhisperLiveEngine engine({.speech = speech,
                              .modelFile = std::filesystem::path(NOLT_TINY_WHISPER_DIR) / "tiny.en.bin",
                              .language = "en_US",
                              .fallback = nullptr,
                              .threads = 1});
    ASSERT_EQ(engine.checkAvailability().kind, LiveModelAvailability::Kind::ready);
    auto recognizer = engine.makeRecognizer(Source::system);
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE((*recognizer)->start());
    // Its random weights hear anything: the passage still ends as a final at the pause.
    const std::vector<LiveRecognizerResult> results = speakInto(**recognizer);
    ASSERT_FALSE(results.empty());
    EXPECT_TRUE(results.back().isFinal);
    ASSERT_TRUE(results.back().settledThrough);
    EXPECT_NEAR(*results.back().settledThrough, 50 + 3 + WhisperLiveEngine::kPauseSeconds, 0.11);
}
#endif

}  // namespace
}  // namespace nolt::test

// The neural transcriber over a scripted engine (what each reading returns is set by the test)
// and over the real whisper.cpp engine with the tiny random-weight models.
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "AudioFixtures.h"
#include "SilentRecordings.h"
#include "app/speech/LocalWhisperTranscriber.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/diagnostics/CapturingMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using Transcription = LocalWhisperTranscriber::Transcription;

// A model whose readings the test writes: `plain` without a prompt, `prompted` with one.
class ScriptedModel final : public NeuralSpeechModel {
public:
    struct Seen {
        std::optional<std::string> language;
        std::string prompt;
        int threads = 0;
    };

    bool multilingual = false;
    std::expected<NeuralRecognition, NeuralSpeechError> plain;
    std::optional<std::expected<NeuralRecognition, NeuralSpeechError>> prompted;

    bool isMultilingual() const override { return multilingual; }
    std::expected<NeuralRecognition, NeuralSpeechError> recognize(const NeuralRecognitionRequest& request,
                                                                  std::stop_token) override {
        std::lock_guard lock(mutex_);
        seen_.push_back({request.language, request.prompt, request.threads});
        if (!request.prompt.empty() && prompted) return *prompted;
        return plain;
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

class ScriptedEngine final : public NeuralSpeechEngine {
public:
    std::map<std::string, std::shared_ptr<ScriptedModel>> files;

    std::expected<std::shared_ptr<NeuralSpeechModel>, NeuralSpeechError> load(
        const std::filesystem::path& file) override {
        std::lock_guard lock(mutex_);
        ++loads_;
        auto found = files.find(file.filename().string());
        if (found == files.end()) {
            return std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::modelMissing,
                                                     "the model file " + file.filename().string() + " is missing"});
        }
        return found->second;
    }
    bool knowsLanguage(std::string_view code) const override { return code == "de" || code == "en"; }
    int loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }

private:
    mutable std::mutex mutex_;
    int loads_ = 0;
};

NeuralRecognition reading(const std::vector<std::pair<std::string, float>>& tokens) {
    NeuralRecognition recognition;
    double at = 0;
    for (const auto& [text, confidence] : tokens) {
        recognition.tokens.push_back(NeuralToken{text, at, at + 0.4, confidence});
        recognition.text += text;
        at += 0.4;
    }
    return recognition;
}

class LocalWhisperTranscriberTest : public testing::Test {
protected:
    LocalWhisperTranscriberTest() {
        english->plain = reading({{" We", 0.99f},
                                  {" met", 0.99f},
                                  {" with", 0.99f},
                                  {" ac", 0.5f},
                                  {"ne", 0.6f},
                                  {" corp", 0.95f},
                                  {" today.", 0.99f}});
        multilingual->multilingual = true;
        multilingual->plain = reading({{" Guten", 0.9f}, {" Tag.", 0.9f}});
        engine.files["ggml-small.en.bin"] = english;
        engine.files["ggml-small.bin"] = multilingual;
    }

    Transcription transcribe(const std::string& model,
                             TranscriptionLanguage language = TranscriptionLanguage::automatic(),
                             std::vector<std::string> vocabulary = {}, bool boosting = false) {
        return test::finishTask(loop, transcriber.transcribe("/recordings/meeting.m4a", model, language,
                                                             std::move(vocabulary), boosting, {}));
    }

    std::vector<std::string> logged() {
        log.flush();
        std::vector<std::string> lines;
        for (const auto& message : mirror.messages()) lines.push_back(message.line);
        return lines;
    }

    ManualLoop loop;
    PosixFileSystem files;
    ManualClock clock{Timestamp(800'000'000)};
    test::CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    test::SilentRecordings audio{3.0};
    std::shared_ptr<ScriptedModel> english = std::make_shared<ScriptedModel>();
    std::shared_ptr<ScriptedModel> multilingual = std::make_shared<ScriptedModel>();
    ScriptedEngine engine;
    LocalWhisperTranscriber transcriber{engine, audio, log, "/models", WhisperModelChoice::forHardware(8, 4)};
};

TEST_F(LocalWhisperTranscriberTest, TranscribesIntoTimedPassagesWithTheChosenThreads) {
    Transcription result = transcribe("v2");
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_EQ(result->text, "We met with acne corp today.");
    ASSERT_EQ(result->timedSpans.size(), 1u);
    EXPECT_EQ(result->timedSpans[0].text, "We met with acne corp today.");
    EXPECT_DOUBLE_EQ(result->timedSpans[0].startSeconds, 0);
    EXPECT_DOUBLE_EQ(result->timedSpans[0].endSeconds, 2.8);
    EXPECT_EQ(result->boostedTerms, std::nullopt);
    EXPECT_EQ(result->language, TranscriptionLanguage::automatic());
    ASSERT_EQ(english->seen().size(), 1u);
    EXPECT_EQ(english->seen()[0].threads, 4);
}

TEST_F(LocalWhisperTranscriberTest, ChoosesTheLanguageHintByVersion) {
    struct Case {
        std::string model;
        TranscriptionLanguage language;
        std::optional<std::string> hint;
        TranscriptionLanguage reported;
    };
    const TranscriptionLanguage german = TranscriptionLanguage::code("de-DE");
    const Case cases[] = {
        {"v2", german, std::nullopt, TranscriptionLanguage::automatic()},
        {"v3", german, "de", german},
        {"v3", TranscriptionLanguage::code("tlh"), std::nullopt, TranscriptionLanguage::automatic()},
        {"V3", TranscriptionLanguage::automatic(), std::nullopt, TranscriptionLanguage::automatic()},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.model + " " + item.language.storageValue());
        const std::shared_ptr<ScriptedModel>& model = item.model == "v2" ? english : multilingual;
        const std::size_t before = model->seen().size();
        Transcription result = transcribe(item.model, item.language);
        ASSERT_TRUE(result.has_value()) << result.error().message();
        EXPECT_EQ(result->language, item.reported);
        ASSERT_EQ(model->seen().size(), before + 1);
        EXPECT_EQ(model->seen().back().language, item.hint);
    }
}

TEST_F(LocalWhisperTranscriberTest, LoadsEachVersionOnceUnderItsOwnSpelling) {
    ASSERT_TRUE(transcribe("v3").has_value());
    ASSERT_TRUE(transcribe("v3").has_value());
    EXPECT_EQ(engine.loads(), 1);
    ASSERT_TRUE(transcribe("V3").has_value());
    EXPECT_EQ(engine.loads(), 2);

    std::vector<WhisperPreparationStep> steps;
    auto prepared =
        test::finishTask(loop, transcriber.prepare("v2", [&](WhisperPreparationStep step) { steps.push_back(step); }));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(steps, (std::vector<WhisperPreparationStep>{{WhisperPreparationStep::PreparingForThisComputer{}}}));
    steps.clear();
    ASSERT_TRUE(test::finishTask(loop, transcriber.prepare("v2", [&](WhisperPreparationStep step) {
                    steps.push_back(step);
                })).has_value());
    EXPECT_TRUE(steps.empty());
}

TEST_F(LocalWhisperTranscriberTest, FailuresSayWhatToDo) {
    struct Case {
        const char* name;
        std::string model;
        std::string path;
        AIError error;
    };
    engine.files.erase("ggml-small.bin");
    const Case cases[] = {
        {"another version", "v4", "/recordings/meeting.m4a",
         AIError::providerMessage("Choose whisper.cpp v2 or v3 in Settings.")},
        {"no model file", "v3", "/recordings/meeting.m4a",
         AIError::providerMessage("Could not prepare the local whisper.cpp model: the model file ggml-small.bin is "
                                  "missing. Check your connection for the first download, then retry.")},
        {"no recording", "v2", "/recordings/missing.m4a",
         AIError::providerMessage("Nolt could not open a recording: No such file.")},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Transcription result = test::finishTask(
            loop, transcriber.transcribe(item.path, item.model, TranscriptionLanguage::automatic(), {}, false, {}));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), item.error);
    }
    EXPECT_EQ(engine.loads(), 2);  // "v4" never reached the engine
}

TEST_F(LocalWhisperTranscriberTest, SilenceIsNoSpeechAndAnEngineFailureIsASentence) {
    english->plain = reading({{" ", 0.5f}});
    Transcription silence = transcribe("v2");
    ASSERT_FALSE(silence.has_value());
    EXPECT_EQ(silence.error().kind, AIError::Kind::noSpeech);

    english->plain = std::unexpected(
        NeuralSpeechError{NeuralSpeechError::Kind::recognitionFailed, "whisper.cpp failed with code -6"});
    Transcription failed = transcribe("v2");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(),
              "Nolt could not transcribe the recording on this computer: whisper.cpp failed with code -6.");

    english->plain = std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::stopped, "stopped"});
    Transcription stopped = transcribe("v2");
    ASSERT_FALSE(stopped.has_value());
    ASSERT_TRUE(stopped.error().transportError.has_value());
    EXPECT_EQ(stopped.error().transportError->kind, HTTPError::Kind::cancelled);
}

TEST_F(LocalWhisperTranscriberTest, TheSpellingHelperWritesInAMisheardTerm) {
    english->prompted = reading(
        {{" We", 0.99f}, {" met", 0.99f}, {" with", 0.99f}, {" Acme", 0.9f}, {" Corp", 0.9f}, {" today.", 0.99f}});
    Transcription result = transcribe("v2", TranscriptionLanguage::automatic(), {"acme corp", "Zoë", "ab"}, true);
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_EQ(result->text, "We met with Acme Corp today.");
    EXPECT_EQ(result->boostedTerms, (std::vector<std::string>{"acme corp"}));
    ASSERT_EQ(result->timedSpans.size(), 1u);
    EXPECT_EQ(result->timedSpans[0].text, "We met with Acme Corp today.");
    ASSERT_EQ(english->seen().size(), 2u);
    EXPECT_EQ(english->seen()[1].prompt, "acme corp, Zoë");
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"transcription.spellingHelper","count":2,"durationSeconds":)"),
              std::string::npos)
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(R"("result":1})")) << lines[0];
}

TEST_F(LocalWhisperTranscriberTest, TheSpellingHelperReportsWhetherItRanAndChangedAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> vocabulary;
        bool boosting;
        std::optional<std::expected<NeuralRecognition, NeuralSpeechError>> prompted;
        std::optional<std::vector<std::string>> boostedTerms;
        std::size_t readings;
    };
    const NeuralRecognition same = english->plain.value();
    const Case cases[] = {
        {"boosting off", {"Acme"}, false, std::nullopt, std::nullopt, 1},
        {"no vocabulary", {}, true, std::nullopt, std::nullopt, 1},
        {"every term cleaned away", {"ab", "42"}, true, std::nullopt, std::nullopt, 1},
        {"the same reading", {"Acme"}, true, same, std::vector<std::string>{}, 2},
        {"only a common word changed",
         {"Acme"},
         true,
         reading({{" we", 0.99f},
                  {" met", 0.99f},
                  {" with", 0.99f},
                  {" ac", 0.5f},
                  {"ne", 0.6f},
                  {" corp", 0.95f},
                  {" today.", 0.99f}}),
         std::vector<std::string>{},
         2},
        {"the helper failed",
         {"Acme"},
         true,
         std::unexpected(NeuralSpeechError{NeuralSpeechError::Kind::recognitionFailed, "failed"}),
         std::nullopt,
         2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        auto model = std::make_shared<ScriptedModel>();
        model->plain = same;
        model->prompted = item.prompted;
        engine.files["ggml-small.en.bin"] = model;
        LocalWhisperTranscriber fresh{engine, audio, log, "/models", WhisperModelChoice::forHardware(8, 4)};
        Transcription result = test::finishTask(
            loop,
            fresh.transcribe("/r.m4a", "v2", TranscriptionLanguage::automatic(), item.vocabulary, item.boosting, {}));
        ASSERT_TRUE(result.has_value()) << result.error().message();
        EXPECT_EQ(result->text, "We met with acne corp today.");
        EXPECT_EQ(result->boostedTerms, item.boostedTerms);
        EXPECT_EQ(model->seen().size(), item.readings);
    }
    bool loggedFailure = false;
    for (const std::string& line : logged())
        loggedFailure |= line.find("transcription.spellingHelperFailed") != std::string::npos;
    EXPECT_TRUE(loggedFailure);
}

// whisper.cpp's real path with the tiny random-weight model: the words are random, so the test
// checks that speech read from a real file comes back as timed passages inside the recording.
TEST(LocalWhisperTranscriberWithWhisperCpp, TranscribesARecordingThroughWhisperCpp) {
    test::TemporaryDirectory models;
    std::filesystem::copy_file(std::filesystem::path(NOLT_TINY_WHISPER_DIR) / "tiny.en.bin",
                               models.path() / "ggml-base.en.bin");
    ManualLoop loop;
    PosixFileSystem files;
    ManualClock clock{Timestamp(800'000'000)};
    test::CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, clock, mirror};
    FFmpegAudioFileOpener audio(files);
    WhisperSpeechEngine engine;
    LocalWhisperTranscriber transcriber{engine, audio, log, models.path(), WhisperModelChoice::forHardware(4, 2)};

    const std::filesystem::path recording = test::speechWave();
    const double seconds = test::decodeAll(recording).seconds();
    Transcription result = test::finishTask(
        loop, transcriber.transcribe(recording, "v2", TranscriptionLanguage::automatic(), {"Nolt", "Acme"}, true, {}),
        120);
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_FALSE(result->text.empty());
    ASSERT_FALSE(result->timedSpans.empty());
    for (const TimedText& passage : result->timedSpans) {
        EXPECT_FALSE(passage.text.empty());
        EXPECT_GE(passage.startSeconds, 0);
        EXPECT_LE(passage.startSeconds, passage.endSeconds);
        EXPECT_LE(passage.endSeconds, seconds + 0.01);
    }
    // The helper ran: it reports the terms it wrote in, possibly none.
    EXPECT_TRUE(result->boostedTerms.has_value());
}

}  // namespace
}  // namespace nolt

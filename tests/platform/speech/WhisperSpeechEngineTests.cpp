// whisper.cpp's real loading and transcription path, on the tiny random-weight models: the
// text they decode is random, so these tests check what the engine promises about its
// shape (timed tokens inside the audio, the text made of the tokens, stops, errors), never
// the words.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <stop_token>

#include "AudioFixtures.h"
#include "support/TestSupport.h"
#include "core/files/PosixFileSystem.h"
#include "platform/speech/SpeechSamples.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {
namespace {

// The build has to define this macro as the folder of the tiny models; the tests append a model's
// file name to it.
const std::filesystem::path kModels = NOLT_TINY_WHISPER_DIR;

// A failed read is recorded with EXPECT and gives an empty vector, so the calling test runs on. A
// caller that needs real audio has to check the size itself.
std::vector<float> speech() {
    PosixFileSystem files;
    FFmpegAudioFileOpener opener(files);
    auto samples = SpeechSamples::read(opener, test::speechWave(), NeuralRecognitionRequest::kSampleRate);
    EXPECT_TRUE(samples.has_value());
    return samples.value_or(std::vector<float>{});
}

// Gives null after recording the load error. EXPECT does not end the test, so a caller must assert
// that the pointer is not null before using it.
std::shared_ptr<NeuralSpeechModel> loaded(WhisperSpeechEngine& engine, const std::string& name) {
    auto model = engine.load(kModels / name);
    EXPECT_TRUE(model.has_value()) << (model ? "" : model.error().description);
    return model.value_or(nullptr);
}

// ASSERT macros return from the function they stand in, so this has to return void, and a fatal
// failure here ends only this helper, not the test that called it.
void expectTimedTokensWithin(const NeuralRecognition& recognition, double seconds) {
    // Without this, a recognition with no tokens and no text would pass, since the loop would
    // check nothing and both strings would be equal.
    ASSERT_FALSE(recognition.tokens.empty());
    std::string joined;
    for (const NeuralToken& token : recognition.tokens) {
        EXPECT_GE(token.start, 0);
        // Equal times pass, so a token may have no length.
        EXPECT_LE(token.start, token.end);
        EXPECT_LE(token.end, 30.0);  // one decoding window
        EXPECT_GE(token.confidence, 0.0f);
        EXPECT_LE(token.confidence, 1.0f);
        joined += token.text;
    }
    // The tokens are joined with nothing between them, so any space in the text has to be part of
    // a token's own text.
    EXPECT_EQ(recognition.text, joined);
    EXPECT_GT(seconds, 0);
}

TEST(WhisperSpeechEngine, TranscribesSpeechIntoTimedTokensWithTheEnglishModel) {
    WhisperSpeechEngine engine;
    std::shared_ptr<NeuralSpeechModel> model = loaded(engine, "tiny.en.bin");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->isMultilingual());
    const std::vector<float> samples = speech();
    // More than one second of audio at 16 kHz, which also stops the test here if the fixture could
    // not be read.
    ASSERT_GT(samples.size(), 16000u);

    // A default-made stop token has no stop source behind it, so this run can never be asked to
    // stop.
    auto recognition = model->recognize({.samples = samples, .threads = 2}, std::stop_token());
    ASSERT_TRUE(recognition.has_value()) << recognition.error().description;
    expectTimedTokensWithin(*recognition, static_cast<double>(samples.size()) / 16000);
}

TEST(WhisperSpeechEngine, TheMultilingualModelTakesALanguageOrDetectsOne) {
    WhisperSpeechEngine engine;
    std::shared_ptr<NeuralSpeechModel> model = loaded(engine, "tiny-multilingual.bin");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isMultilingual());
    const std::vector<float> samples = speech();
    // One model runs twice, first told "de", then with no language, so the second run also shows
    // that the model can be used again after a run with a fixed one.
    for (std::optional<std::string> language : {std::optional<std::string>("de"), std::optional<std::string>()}) {
        SCOPED_TRACE(language.value_or("detected"));
        auto recognition =
            model->recognize({.samples = samples, .language = language, .prompt = "Acme, Zoë"}, std::stop_token());
        ASSERT_TRUE(recognition.has_value()) << recognition.error().description;
        expectTimedTokensWithin(*recognition, static_cast<double>(samples.size()) / 16000);
    }
}

TEST(WhisperSpeechEngine, OneModelServesTwoThreadsAtOnce) {
    WhisperSpeechEngine engine;
    std::shared_ptr<NeuralSpeechModel> model = loaded(engine, "tiny.en.bin");
    ASSERT_NE(model, nullptr);
    const std::vector<float> samples = speech();
    // Captures by reference: both threads read the same model and the same samples, which have to
    // outlive the run on the other thread.
    auto run = [&] { return model->recognize({.samples = samples}, std::stop_token()); };
    // The launch policy matters: with the default one the call might be deferred until get(), and
    // the two runs would follow each other instead of overlapping.
    std::future<std::expected<NeuralRecognition, NeuralSpeechError>> other = std::async(std::launch::async, run);
    auto mine = run();
    auto theirs = other.get();
    ASSERT_TRUE(mine.has_value());
    ASSERT_TRUE(theirs.has_value());
    // Greedy decoding of the same samples gives the same text on either thread.
    EXPECT_EQ(mine->text, theirs->text);
}

TEST(WhisperSpeechEngine, ARequestedStopEndsTheRunInsideWhisper) {
    WhisperSpeechEngine engine;
    std::shared_ptr<NeuralSpeechModel> model = loaded(engine, "tiny.en.bin");
    ASSERT_NE(model, nullptr);
    const std::vector<float> samples = speech();
    std::stop_source stop;
    // Requested before the run starts, so the result does not depend on how fast the tiny model
    // finishes.
    stop.request_stop();
    auto recognition = model->recognize({.samples = samples}, stop.get_token());
    ASSERT_FALSE(recognition.has_value());
    EXPECT_EQ(recognition.error().kind, NeuralSpeechError::Kind::stopped);
}

// The whole error is compared, kind and description, so a description that held the folder's path
// would fail the test.
TEST(WhisperSpeechEngine, FilesThatAreNoModelFailWithTheFileNameOnly) {
    test::TemporaryDirectory folder;
    // Both files are named like real models, so only their contents can make the load fail.
    const std::filesystem::path garbage = folder.path() / "ggml-base.en.bin";
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before the engine opens it.
    std::ofstream(garbage) << "this is not a whisper model";
    const std::filesystem::path empty = folder.path() / "ggml-small.bin";
    // The braces are needed: with parentheses this line would declare a stream variable called
    // empty instead of creating the file.
    std::ofstream{empty};
    struct Case {
        std::filesystem::path file;
        NeuralSpeechError::Kind kind;
        std::string description;
    };
    // The first file is never created. The second case is a folder that does exist, yet a folder
    // counts as a missing model, not an unreadable one.
    const Case cases[] = {
        {folder.path() / "ggml-tiny.bin", NeuralSpeechError::Kind::modelMissing,
         "the model file ggml-tiny.bin is missing"},
        {folder.path(), NeuralSpeechError::Kind::modelMissing,
         "the model file " + folder.path().filename().string() + " is missing"},
        {garbage, NeuralSpeechError::Kind::modelUnreadable, "the model file ggml-base.en.bin could not be read"},
        {empty, NeuralSpeechError::Kind::modelUnreadable, "the model file ggml-small.bin could not be read"},
    };
    WhisperSpeechEngine engine;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.file);
        auto model = engine.load(item.file);
        ASSERT_FALSE(model.has_value());
        EXPECT_EQ(model.error(), (NeuralSpeechError{item.kind, item.description}));
    }
}

// No model is loaded here; the engine answers by itself. "xx" has the form of a language code but
// must be refused.
TEST(WhisperSpeechEngine, KnowsTheLanguagesOfTheMultilingualModels) {
    WhisperSpeechEngine engine;
    const std::pair<const char*, bool> cases[] = {{"en", true}, {"de", true}, {"ja", true}, {"xx", false}, {"", false}};
    for (auto [code, known] : cases) EXPECT_EQ(engine.knowsLanguage(code), known) << code;
}

}  // namespace
}  // namespace nolt

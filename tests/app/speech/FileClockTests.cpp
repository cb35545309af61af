// Every engine that transcribes saved files times each file's passages from that file's own
// first sample, however many files the same engine instance transcribed before it: two and
// three spoken files of different lengths go one after another through one instance of each
// engine that runs here (PocketSphinx with Debian's en-us model, whisper.cpp with the tiny
// random-weight model, Ollama and OpenAI answering from the loopback server), and every
// passage lies inside its own file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "app/ai/AIClient.h"
#include "app/speech/LocalSpeechTranscriber.h"
#include "app/speech/LocalWhisperTranscriber.h"
#include "app/writers/OllamaClient.h"
#include "core/async/ManualLoop.h"
#include "core/base/ManualClock.h"
#include "core/diagnostics/CapturingMirror.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/http/OllamaReplies.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/speech/SpokenScript.h"

namespace nolt::test {
namespace {

using Heard = std::expected<TranscriptionResult, std::string>;

template <class Error>
Heard heardOrMessage(std::expected<TranscriptionResult, Error> result) {
    if (!result) return std::unexpected(result.error().message());
    return std::move(*result);
}

// One spoken file: the script after `speechStart` seconds of silence.
struct ClockedFile {
    std::filesystem::path path;
    double speechStart = 0;
    double seconds = 0;
};

// Transcribes the files one after another with one instance of an engine.
using TranscribeInTurn = std::function<std::vector<Heard>(const std::vector<ClockedFile>&)>;

class FileClock : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        const std::filesystem::path voice = folder / "voice.wav";
        runProgram("espeak-ng", SpokenScript::espeakArguments(voice.string()));
        // Leading and trailing silence of each file: three lengths, so a shift by an earlier
        // file's length moves passages past the end of a later one.
        const std::vector<std::pair<double, double>> pads = {{0.4, 2.5}, {1.5, 0.3}, {0.2, 1.2}};
        for (std::size_t i = 0; i < pads.size(); ++i) {
            const std::filesystem::path file = folder / ("file" + std::to_string(i) + ".wav");
            runProgram("sox", {voice.string(), file.string(), "pad", std::to_string(pads[i].first),
                               std::to_string(pads[i].second)});
            files.push_back({file, pads[i].first, decodeAll(file).seconds()});
        }
    }
    void TearDown() override { ::unsetenv("LC_ALL"); }

    std::vector<Heard> onPocketSphinx(const std::vector<ClockedFile>& inTurn) {
        PocketSphinxRecognizer recognizer;
        LocalSpeechTranscriber transcriber(recognizer, opener);
        std::vector<Heard> heard;
        for (const ClockedFile& file : inTurn) {
            heard.push_back(heardOrMessage(finishTask(loop, transcriber.transcribe(file.path, "en-US", {}), 120)));
        }
        return heard;
    }

    std::vector<Heard> onWhisper(const std::vector<ClockedFile>& inTurn) {
        TemporaryDirectory models;
        std::filesystem::copy_file(std::filesystem::path(NOLT_TINY_WHISPER_DIR) / "tiny.en.bin",
                                   models.path() / "ggml-base.en.bin");
        WhisperSpeechEngine engine;
        LocalWhisperTranscriber transcriber{engine, opener, log, models.path(), WhisperModelChoice::forHardware(4, 2)};
        std::vector<Heard> heard;
        for (const ClockedFile& file : inTurn) {
            auto transcribed =
                transcriber.transcribe(file.path, "v2", TranscriptionLanguage::automatic(), {}, false, {});
            heard.push_back(heardOrMessage(finishTask(loop, std::move(transcribed), 120)));
        }
        return heard;
    }

    std::vector<Heard> onOllama(const std::vector<ClockedFile>& inTurn) {
        LoopbackHTTPServer server;
        const std::string model(OllamaClient::kRecommendedTag);
        server.route("GET", "/api/tags", OllamaReplies::tags({{model, 1'000}}));
        server.route("POST", "/v1/audio/transcriptions",
                     OllamaReplies::transcription([](std::size_t) { return "Words."; }));
        OllamaClient client(transport, opener, pool, {.baseURL = server.url(""), .requestTimeout = 60});
        std::vector<Heard> heard;
        for (const ClockedFile& file : inTurn) {
            heard.push_back(heardOrMessage(finishTask(loop, client.transcribe(file.path, model))));
        }
        return heard;
    }

    std::vector<Heard> onOpenAI(const std::vector<ClockedFile>& inTurn) {
        LoopbackHTTPServer server;
        server.route("POST", "/v1/audio/transcriptions", HTTPReplies::json(200, R"({"text":"Words."})"));
        MemoryKeyStore keys;
        keys.items[{ProviderKeyStore::service(), std::string(AIProvider(AIProvider::openAI).id())}] = "sk-test";
        ProviderKeyStore keyStore{keys};
        AIClient::Options options;
        options.endpoints.openAI = server.url("/v1");
        AIClient client{transport, keyStore, filesystem, log, options};
        std::vector<Heard> heard;
        for (const ClockedFile& file : inTurn) {
            auto transcribed = client.transcribe(file.path, ModelChoice(AIProvider::openAI, "whisper-1"),
                                                 TranscriptionLanguage::automatic(), {});
            heard.push_back(heardOrMessage(finishTask(loop, std::move(transcribed))));
        }
        return heard;
    }

    TemporaryDirectory folder;
    std::vector<ClockedFile> files;
    ManualLoop loop;
    PosixFileSystem filesystem;
    FFmpegAudioFileOpener opener{filesystem};
    ThreadPool pool{1, "file-clock-test"};
    CurlHTTPTransport transport{filesystem, CurlHTTPTransport::Options{.userAgent = "Nolt"}};
    ManualClock clock{Timestamp(800'000'000)};
    CapturingMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, filesystem, clock, mirror};
};

TEST_F(FileClock, EachFilesPassagesLieInsideItAfterOtherFilesThroughTheSameEngine) {
    struct Engine {
        std::string name;
        TranscribeInTurn transcribe;
        // The engine times words, so its first passage starts where the file's speech does.
        bool timesWords = false;
    };
    const std::vector<Engine> engines = {
        {"PocketSphinx", [this](const auto& inTurn) { return onPocketSphinx(inTurn); }, true},
        {"whisper.cpp", [this](const auto& inTurn) { return onWhisper(inTurn); }},
        {"Ollama", [this](const auto& inTurn) { return onOllama(inTurn); }},
        {"OpenAI", [this](const auto& inTurn) { return onOpenAI(inTurn); }},
    };
    const std::vector<std::vector<ClockedFile>> runs = {{files[0], files[1]}, {files[0], files[1], files[2]}};
    for (const Engine& engine : engines) {
        for (const std::vector<ClockedFile>& run : runs) {
            SCOPED_TRACE(testing::Message() << engine.name << ", " << run.size() << " files");
            const std::vector<Heard> heard = engine.transcribe(run);
            ASSERT_EQ(heard.size(), run.size());
            for (std::size_t i = 0; i < run.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "file " << i << " of " << run[i].seconds << " s");
                ASSERT_TRUE(heard[i].has_value()) << heard[i].error();
                const std::vector<TimedText>& passages = heard[i]->timedSpans;
                for (const TimedText& passage : passages) {
                    EXPECT_GE(passage.startSeconds, 0) << passage.text;
                    EXPECT_LE(passage.startSeconds, passage.endSeconds) << passage.text;
                    // A resampled file may come out one sample longer than it declares.
                    EXPECT_LE(passage.endSeconds, run[i].seconds + 0.01) << passage.text;
                }
                if (engine.timesWords) {
                    ASSERT_FALSE(passages.empty());
                    EXPECT_NEAR(passages.front().startSeconds, run[i].speechStart, 0.5) << passages.front().text;
                }
            }
        }
    }
}

}  // namespace
}  // namespace nolt::test

// The app model over a real meeting store in a scratch library, on virtual time: the capture is
// the real AudioCapture with scripted sources and recording writers on the test's loop, the AI
// service answers at once from a script, recordings are sample planes held in memory, defaults
// live in memory and questions wait in a real prompt center for the test to answer.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/capture/FakeAudioSystem.h"
#include "app/capture/FakeCapture.h"
#include "app/capture/MemoryDefaults.h"
#include "app/pipeline/AppModel.h"
#include "core/capture/SampleAudioFiles.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/app/StoreServices.h"

namespace nolt::test {

// Answers every request at once: the next scripted answer, else a default one.
class FakeAIService final : public MeetingAIService {
public:
    struct Transcription {
        std::filesystem::path file;
        ModelChoice choice;
        TranscriptionLanguage language;
        std::vector<std::string> vocabulary;
    };
    struct Writing {
        std::string instructions;
        std::string user;
        ModelChoice choice;
    };

    Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path file, ModelChoice choice,
                                                                TranscriptionLanguage language,
                                                                std::vector<std::string> vocabulary) override {
        transcriptions.push_back({file, choice, language, vocabulary});
        if (onTranscribe) onTranscribe();
        std::expected<TranscriptionResult, AIError> answer = TranscriptionResult{.text = "We agreed to ship.",
                                                                                 .timedSpans = {}};
        if (!transcriptionAnswers.empty()) {
            answer = std::move(transcriptionAnswers.front());
            transcriptionAnswers.pop_front();
        }
        co_return answer;
    }
    Task<std::expected<AIResult, AIError>> complete(std::string instructions, std::string user,
                                                   ModelChoice choice) override {
        writings.push_back({instructions, user, choice});
        if (onWrite) onWrite();
        std::expected<AIResult, AIError> answer = AIResult{.text = "## Notes\n- Ship it.", .inputTokens = 1200,
                                                           .outputTokens = 80};
        if (!writingAnswers.empty()) {
            answer = std::move(writingAnswers.front());
            writingAnswers.pop_front();
        }
        co_return answer;
    }

    std::deque<std::expected<TranscriptionResult, AIError>> transcriptionAnswers;
    std::deque<std::expected<AIResult, AIError>> writingAnswers;
    std::function<void()> onTranscribe;
    std::function<void()> onWrite;
    std::vector<Transcription> transcriptions;
    std::vector<Writing> writings;
};

class AppModelFixture : public ::testing::Test {
public:
    using Source = AudioArtifact::Source;

    void SetUp() override {
        store = services.open(root);
        ASSERT_TRUE(store);
        writers.queue = &loop;
        makeModel();
    }

    void makeModel() {
        model.reset();
        model = std::make_unique<AppModel>(AppModel::Services{
            .loop = loop,
            .store = *store,
            .ai = ai,
            .workers = services.workers,
            .files = services.files,
            .audio = audioFiles,
            .audioSystem = audioSystem,
            .recordingDefaults = recordingDefaults,
            .defaults = defaults,
            .prompts = prompts,
            .log = services.log,
            .makeCapture =
                [this](const AppModel::CaptureRequest& request) {
                    auto capture = AudioCapture::make(
                        {.directory = request.directory,
                         .meetingID = request.meetingID,
                         .deviceID = request.deviceID,
                         .appVersion = std::string("1.0"),
                         .plan = request.plan,
                         .sources = sources.factory(),
                         .writers = writers.factory()},
                        {.queue = loop, .clock = loop.clock(), .files = services.files, .log = services.log});
                    captures.push_back(capture);
                    return capture;
                },
            .executableFingerprint = std::string(64, 'a'),
            .microphoneAuthorized = [this] { return microphoneAuthorized; },
            .screenCaptureAllowed = [] { return true; },
            .osVersion = [this] { return osVersion; },
            .hasAPIKey = [this](AIProvider provider) -> Task<bool> { co_return keys.contains(provider.id()); },
            .builtInWriterName = [](const std::string& id) { return id == "gemma" ? std::string("Gemma 4") : id; },
            .vettedOllamaTags = {"llama3"},
        });
    }

    // Runs `task` to its end (real time waits only for worker threads; virtual time stands).
    void run(Task<void> task) {
        bool done = false;
        TaskScope scope(loop);
        scope.spawn(markDone(std::move(task), done));
        ASSERT_TRUE(loop.runUntil([&] { return done; }, 30));
    }
    // Runs what is ready, waiting for worker threads, until `done` holds.
    void settle(const std::function<bool()>& done) { ASSERT_TRUE(loop.runUntil(done, 30)); }

    UUID newMeeting(MeetingCaptureMode mode = MeetingCaptureMode::macCall) { return store->create(mode).id; }
    const Meeting& meeting(const UUID& id) {
        const Meeting* found = store->meeting(id);
        EXPECT_TRUE(found);
        return *found;
    }
    void change(const UUID& id, const std::function<void(Meeting&)>& edit) {
        store->modify(id, edit, MeetingStore::SaveTiming::immediate);
    }
    void settings(const std::function<void(AppSettings&)>& edit) {
        AppSettings changed = store->settings().get();
        edit(changed);
        store->setSettings(std::move(changed));
    }

    // A saved recording of `id` whose samples are all `level` (none: a file that does not decode).
    AudioArtifact addRecording(const UUID& id, const Source& source, std::optional<float> level,
                               std::string name = {}) {
        AudioArtifact artifact;
        artifact.source = source;
        artifact.relativePath = name.empty() ? source.rawValue + "-run-" + std::to_string(meeting(id).audio.size()) + ".m4a"
                                             : std::move(name);
        change(id, [&](Meeting& stored) { stored.audio.push_back(artifact); });
        const std::filesystem::path file = *store->repository().audioURL(meeting(id), artifact);
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, "audio bytes of " + artifact.relativePath);
        if (level) audioFiles.add(file, SampleFile::mono(std::vector<float>(48000, *level)));
        return artifact;
    }

    // Remembers the choice the current route and settings give, as a start at once needs.
    void rememberCurrentChoice(MeetingCaptureMode mode = MeetingCaptureMode::macCall) {
        model->refreshAudioRoute();
        model->rememberCurrentRecordingChoice(mode);
    }

    // Starts recording `id` through a start request that records at once.
    void startRecording(const UUID& id) {
        rememberCurrentChoice(meeting(id).captureMode);
        model->requestStart(id);
        settle([&] { return model->activeID.get() == id; });
    }

    // The mirrored log lines of `event`.
    std::vector<std::string> events(std::string_view event) {
        services.log.flush();
        std::vector<std::string> found;
        const std::string marker = "\"event\":\"" + std::string(event) + "\"";
        for (const std::string& line : services.mirror.lines())
            if (line.find(marker) != std::string::npos) found.push_back(line);
        return found;
    }

    // The question on screen, or null.
    PendingQuestion* question() { return prompts.current().get().get(); }
    void answer(std::size_t button) {
        ASSERT_TRUE(question());
        question()->answer<std::size_t>(button);
        loop.runUntilIdle();
    }

    TemporaryDirectory scratch;
    std::filesystem::path root = scratch / "library";
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    ManualLoop& loop = services.loop;
    std::unique_ptr<MeetingStore> store;
    FakeAIService ai;
    SampleAudioFiles audioFiles;
    FakeAudioSystem audioSystem{loop.clock()};
    MemoryDefaults recordingDefaults;
    MemoryDefaults defaults;
    PromptCenter prompts;
    FakeSources sources;
    RecordingWriters writers;
    std::vector<std::shared_ptr<AudioCapture>> captures;
    bool microphoneAuthorized = true;
    std::string osVersion = "12.5.0";
    std::set<std::string_view> keys;
    std::unique_ptr<AppModel> model;
};

}  // namespace nolt::test

// The road of one recording through the app's real services, in one process: the private
// sound server's null sinks play espeak-ng speech, the production capture records the
// microphone (the "room" sink's monitor) and the speakers' sound (the "speakers" sink's
// monitor), the stop saves both tracks, PocketSphinx transcribes them, the built-in writer runs
// nolt-llm with the tiny test model, and the meeting's file on disk holds the passages of both
// tracks and the notes. Synthetic speech is recognized imperfectly, so the check is the share
// of the script's words that come back; every passage lies inside its own recording, and the
// two tracks' passages interleave as their speech did. The quit while recording asks, stops
// and saves within its limit without processing.
//
// Run inside tests/support/services/private-session.sh and sound-server.sh, with Qt's
// offscreen platform; the main loop is Qt's, pumped in real time.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "AudioFixtures.h"
#include "SoundTools.h"
#include "app/base/PromptCenter.h"
#include "app/base/qt/QtMainLoop.h"
#include "core/base/SystemClock.h"
#include "app/guards/QuitCoordinator.h"
#include "app/shell/AppModelHooks.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/LinuxPlatform.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/json/JSONDocument.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "support/TestSupport.h"
#include "support/app/FakeQuitHost.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/app/StoreServices.h"
#include "support/speech/SpokenScript.h"

namespace nolt::test {
namespace {

using SpokenScript::wordsHeard;

// The writer table of the build with one more writer: the tiny test model.
ModelRecommendations withTinyWriter(const std::filesystem::path& model) {
    ModelRecommendations table = ModelRecommendations::compiledIn();
    table.writers["tiny-chat"] = {.id = "tiny-chat",
                                  .displayName = "Tiny chat",
                                  .downloadGB = 0,
                                  .ollamaTag = std::nullopt,
                                  .gguf = GGUFFile{.url = "https://example.invalid/chat.gguf",
                                                   .sha256 = std::string(64, '0'),
                                                   .sizeBytes = static_cast<int64_t>(std::filesystem::file_size(model)),
                                                   .fileName = "chat.gguf"},
                                  .residentGB = 0.1};
    return table;
}

class RecordingRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ASSERT_NE(::getenv("PULSE_SERVER"), nullptr) << "run inside sound-server.sh";
        std::filesystem::create_directories(library / "models");
        std::filesystem::copy_file(tinyModel(), library / "models" / "chat.gguf");
        const std::filesystem::path voice = scratch / "voice.wav";
        ASSERT_EQ(run("espeak-ng", SpokenScript::espeakArguments(voice.string())), 0);
        ASSERT_EQ(run("sox", {voice.string(), speech.string(), "pad", "0.5", "0.5"}), 0);
        pinHelper();
    }

    // nolt-llm runs one thread per processor of its affinity, and on a busy shared machine its
    // threads wait for each other at every step; the tiny model writes its 2048 tokens in
    // seconds on one processor. So the program folder given to the app holds nolt-llm pinned to
    // the first processor of this test's.
    void pinHelper() {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(::sched_getaffinity(0, sizeof(set), &set), 0);
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &set)) ++first;
        std::filesystem::create_directories(programs);
        writeFile(programs / "nolt-llm", "#!/bin/sh\nexec taskset -c " + std::to_string(first) + " " +
                                             (programsDirectory() / "nolt-llm").string() + " \"$@\"\n");
        std::filesystem::permissions(programs / "nolt-llm", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        if (HasFailure()) {
            log.flush();
            for (const std::string& line : mirror.lines()) std::fprintf(stderr, "%s\n", line.c_str());
            if (const auto& question = prompts.current().get()) {
                std::fprintf(stderr, "asking: %s\n", question->prompt().title.c_str());
            }
        }
        services.reset();
        ::unsetenv("LC_ALL");
    }

    static std::filesystem::path tinyModel() {
        return programsDirectory().parent_path() / "test-models" / "llm" / "chat.gguf";
    }

    void open() {
        devices.emplace(LinuxPlatform::connect(files, trash, log));
        services = std::make_unique<AppServices>(AppServices::Platform{.loop = loop,
                                                                       .files = files,
                                                                       .trash = trash,
                                                                       .log = log,
                                                                       .defaults = defaults,
                                                                       .prompts = prompts,
                                                                       .devices = *devices,
                                                                       .window = raiser},
                                                 AppServices::Options{.library = library,
                                                                      .programFolder = programs,
                                                                      .recommendations = withTinyWriter(tinyModel()),
                                                                      .appVersion = std::string("road-test")});
        ASSERT_TRUE(services->libraryOpened());
        // The hooks over the services, as the composition sets them.
        AppModelHooks::install(services->model(), {.services = *services});
        pump([&] { return !services->store().loading().get(); }, 30);
    }

    // Runs the main loop in real time until `done` holds.
    void pump(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("nothing happened in time");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    void pumpFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pump([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
    }

    // Plays the script into `sink` and waits for its end.
    void say(const std::string& sink) {
        ChildProcess player = play(speech, sink, "road-" + sink);
        player.closeInput();
        pump([&] { return player.wait(std::chrono::milliseconds(0)).has_value(); }, 60);
    }

    // Starts notes with the remembered choice of recording both tracks.
    UUID startRecording() {
        AppModel& model = services->model();
        model.refreshAudioRoute();
        model.rememberCurrentRecordingChoice(MeetingCaptureMode::thisComputer);
        services->shell().startNotes();
        pump([&] { return model.activeID.get().has_value(); }, 30);
        // The first blocks reach the writers.
        pumpFor(1.0);
        return *model.activeID.get();
    }

    // The meeting as its file on disk holds it.
    Meeting saved(const UUID& id) {
        const std::string text = readFile(services->store().repository().directory(id) / "meeting.json");
        auto document = JSONDocument::parse(text);
        if (!document) throw std::runtime_error("meeting.json does not parse");
        auto meeting = Meeting::fromJSON(document->root());
        if (!meeting) throw std::runtime_error("meeting.json is not a meeting");
        return std::move(*meeting);
    }

    std::string heard(const Meeting& meeting, const AudioArtifact::Source& source) {
        std::string text;
        for (const TranscriptSegment& passage : meeting.transcriptSegments) {
            if (passage.source == source) text += passage.text + " ";
        }
        return text;
    }

    // Every passage lies inside the recording it was heard in, and neither track's passages
    // come wholly after the other's.
    void expectPassagesOnTheirRecordingsClocks(const Meeting& meeting) {
        std::vector<double> lengths;
        const std::filesystem::path folder = services->store().repository().directory(meeting.id);
        for (const AudioArtifact& artifact : meeting.audio) {
            lengths.push_back(decodeAll(folder / artifact.relativePath).seconds());
        }
        struct Side {
            double firstStart = std::numeric_limits<double>::infinity();
            double lastEnd = -std::numeric_limits<double>::infinity();
        };
        Side microphone;
        Side system;
        for (const TranscriptSegment& passage : meeting.transcriptSegments) {
            const auto artifact = std::ranges::find(meeting.audio, passage.audioArtifactID, &AudioArtifact::id);
            ASSERT_NE(artifact, meeting.audio.end()) << passage.text;
            const double length = lengths[static_cast<std::size_t>(artifact - meeting.audio.begin())];
            EXPECT_GE(passage.startSeconds, 0) << passage.text;
            EXPECT_LE(passage.startSeconds, passage.endSeconds) << passage.text;
            EXPECT_LE(passage.endSeconds, length) << passage.text << " in " << artifact->relativePath;
            Side& side = passage.source == AudioArtifact::Source::microphone ? microphone : system;
            side.firstStart = std::min(side.firstStart, passage.startSeconds);
            side.lastEnd = std::max(side.lastEnd, passage.endSeconds);
        }
        EXPECT_LT(microphone.firstStart, system.lastEnd);
        EXPECT_LT(system.firstStart, microphone.lastEnd);
    }

    std::size_t events(std::string_view event) {
        log.flush();
        std::size_t count = 0;
        for (const std::string& line : mirror.lines()) {
            if (line.find("\"event\":\"" + std::string(event) + "\"") != std::string::npos) ++count;
        }
        return count;
    }

    TemporaryDirectory scratch;
    std::filesystem::path library = scratch / "library";
    std::filesystem::path speech = scratch / "speech.wav";
    std::filesystem::path programs = scratch / "programs";
    const SystemClock realClock;
    QtMainLoop loop{realClock};
    PosixFileSystem files;
    FreedesktopTrash trash{files, scratch / "trash", ::getuid()};
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    SettingsDefaults defaults{scratch / "config"};
    PromptCenter prompts;
    FakeWindowRaiser raiser;
    // The running app's Linux layers, connected as it connects them.
    std::optional<AppDevices> devices;
    std::unique_ptr<AppServices> services;
};

TEST_F(RecordingRoad, ARecordedMeetingIsTranscribedAndWrittenOnThisComputer) {
    open();
    MeetingStore& store = services->store();
    // A fresh library transcribes on this computer; the built-in writer gets the tiny model.
    AppSettings settings = store.settings().get();
    EXPECT_EQ(settings.device.transcription.provider(), AIProvider::onDevice);
    settings.device.writing = ModelChoice(AIProvider::embeddedLlama, "tiny-chat");
    store.setSettings(settings);

    const UUID id = startRecording();
    // The microphone speaks before and after the call.
    say("room");
    say("speakers");
    say("room");
    pumpFor(1.0);
    services->shell().stopNotes();

    AppModel& model = services->model();
    pump(
        [&] {
            const Meeting* meeting = store.meeting(id);
            return !model.activeID.get() && !model.stoppingID.get() && !model.busyID.get() && meeting &&
                   meeting->state != Meeting::State::recording && meeting->state != Meeting::State::processing;
        },
        200);
    store.flushPendingSaves();
    store.finishWrites();

    // The processing state is this computer's own, kept beside the meeting's file.
    EXPECT_EQ(store.meeting(id)->state, Meeting::State::ready) << store.meeting(id)->error.value_or("");
    const Meeting meeting = saved(id);
    ASSERT_EQ(meeting.audio.size(), 2u);
    for (const AudioArtifact& artifact : meeting.audio) {
        EXPECT_GT(std::filesystem::file_size(store.repository().directory(id) / artifact.relativePath), 10'000u);
    }
    const std::string microphone = heard(meeting, AudioArtifact::Source::microphone);
    const std::string system = heard(meeting, AudioArtifact::Source::system);
    EXPECT_GE(wordsHeard(microphone), 3u) << microphone;
    EXPECT_GE(wordsHeard(system), 3u) << system;
    expectPassagesOnTheirRecordingsClocks(meeting);
    EXPECT_FALSE(meeting.enhancedNotes.empty());
    ASSERT_TRUE(meeting.lastModel);
    EXPECT_EQ(*meeting.lastModel, ModelChoice(AIProvider::embeddedLlama, "tiny-chat"));
    EXPECT_EQ(events("transcription.finish"), 2u);
    EXPECT_EQ(events("writing.finish"), 1u);
}

TEST_F(RecordingRoad, QuitWhileRecordingAsksThenSavesWithoutProcessing) {
    open();
    FakeQuitHost host;
    QuitCoordinator quitting({.loop = loop, .prompts = prompts, .log = log, .host = host}, &services->model());
    const UUID id = startRecording();
    say("room");

    quitting.requestQuit();
    pump([&] { return prompts.current().get() != nullptr; }, 5);
    EXPECT_EQ(prompts.current().get()->prompt(), QuitCoordinator::confirmStopPrompt(false));
    const auto asked = std::chrono::steady_clock::now();
    prompts.current().get()->answer<std::size_t>(0);
    pump([&] { return host.terminated > 0; }, QuitCoordinator::stopLimit + 2);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(),
              QuitCoordinator::stopLimit);

    EXPECT_EQ(services->store().meeting(id)->state, Meeting::State::ready);
    const Meeting meeting = saved(id);
    EXPECT_EQ(meeting.audio.size(), 2u);
    EXPECT_TRUE(meeting.transcriptSegments.empty());
    EXPECT_EQ(events("quit.stopTimedOut"), 0u);
    EXPECT_EQ(events("transcription.start"), 0u);
}

}  // namespace
}  // namespace nolt::test

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The app model over a real meeting store in a scratch library, on virtual time, made as the
// app makes it (AppModelCore) over fakes: the capture is the real AudioCapture with scripted
// sources and recording writers on the test's loop, the AI service answers at once from a
// script, recordings are sample planes held in memory, defaults live in memory, questions wait
// in a real prompt center for the caller to answer, and the live controllers keep what they
// were asked; the import center stands beside the model, and the brief actions and the nudges
// over it, as in the app, and the watch of which of a meeting's files are there. The base of the app model's GoogleTest
// fixture, and what the other tests whose parts or faces stand on the model make them over.
//
// Header-only; one thread (the caller's), which owns the loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/FilePanels.h"
#include "app/capture/FakeAudioSystem.h"
#include "app/capture/FakeCapture.h"
#include "app/capture/MemoryDefaults.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/shell/AppModelCore.h"
#include "app/store/MeetingFileWatch.h"
#include "core/capture/SampleAudioFiles.h"
#include "support/TestSupport.h"
#include "support/app/FakeAIService.h"
#include "support/app/FixedSavedAudio.h"
#include "support/app/FakeLocalWriterFacts.h"
#include "support/app/FakeMachineFacts.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/app/FileLooks.h"
#include "support/app/LibraryEdits.h"
#include "support/app/LiveFakes.h"
#include "support/app/StoreServices.h"

namespace nolt::test {

class AppModelParts {
public:
    using Source = AudioArtifact::Source;

    AppModelParts() = default;
    // With the store's files behind the fault-injecting wrapper (services.faults) or plain.
    explicit AppModelParts(StoreServices::Files files) : services{scratch / "Trash", files} {}
    AppModelParts(const AppModelParts&) = delete;
    AppModelParts& operator=(const AppModelParts&) = delete;

    // Loads the store, waiting in real time for its worker while virtual time stands, and makes
    // the model; false when the store did not load.
    bool open() {
        store = services.open(root);
        if (!store) return false;
        writers.queue = &loop;
        imports = std::make_unique<ImportCenter>(ImportCenter::Services{
            .loop = loop,
            .store = *store,
            .files = services.files,
            .audio = audioFiles,
            .workers = services.workers,
            .panels = panels,
        });
        makeModel();
        fileWatch = std::make_unique<MeetingFileWatch>(loop, services.workers, services.files, *store);
        return true;
    }

    // A new model over the same store and fakes, with the passage marks, the live side of
    // recordings and the nudges made anew beside it; the earlier ones go first.
    void makeModel() {
        core.reset();
        core = std::make_unique<AppModelCore>(AppModelCore::Needs{
            .loop = loop,
            .store = *store,
            .ai = ai,
            .workers = services.workers,
            .files = services.files,
            .audio = audioFiles,
            .sound = audioSystem,
            .recordingDefaults = recordingDefaults,
            .defaults = defaults,
            .prompts = prompts,
            .log = services.log,
            .imports = *imports,
            .transcript = live,
            .speakers = liveSpeakers,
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
            .machine = machine,
            .localWriters = localWriters,
            .vettedOllamaTags = {"llama3"},
            .checkFolder = scratch.path(),
            .checkPlayers = checkPlayers,
            .window = raiser,
            .savedAudio = noSavedAudio,
        });
        model = &core->model;
        liveRecording = &core->live;
        briefs = &core->nudgeParts.briefs;
        nudges = &core->nudgeParts.nudges;
    }

    UUID newMeeting(MeetingCaptureMode mode = MeetingCaptureMode::thisComputer) { return store->create(mode).id; }
    void change(const UUID& id, const std::function<void(Meeting&)>& edit) { LibraryEdits::change(*store, id, edit); }
    void settings(const std::function<void(AppSettings&)>& edit) {
        AppSettings changed = store->settings().get();
        edit(changed);
        store->setSettings(std::move(changed));
    }

    // A saved recording of `id`, which must be in the store, whose samples are all `level`
    // (none: a file that does not decode).
    AudioArtifact addRecording(const UUID& id, const Source& source, std::optional<float> level,
                               std::string name = {}) {
        const auto [artifact, file] = LibraryEdits::addRecording(*store, id, source, std::nullopt, std::move(name));
        if (level) audioFiles.add(file, SampleFile::mono(std::vector<float>(48000, *level)));
        return artifact;
    }

    // Remembers the choice the current route and settings give, as a start at once needs.
    void rememberCurrentChoice(MeetingCaptureMode mode = MeetingCaptureMode::thisComputer) {
        model->refreshAudioRoute();
        model->rememberCurrentRecordingChoice(mode);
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

    // Looks at the files of meeting `id` now, as the detail pane's next question would, and
    // waits (in real time) for that look to end; false when it did not.
    bool lookAtFiles(const UUID& id) { return test::lookAtFiles(loop, *fileWatch, id); }

    // The question on screen, or null.
    PendingQuestion* question() { return prompts.current().get().get(); }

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
    FilePanels panels{prompts};
    FakeSources sources;
    RecordingWriters writers;
    std::vector<std::shared_ptr<AudioCapture>> captures;
    // The microphone, the system version and the stored keys the model reads.
    FakeMachineFacts machine;
    // The writer fallback's offers (none until a test sets them) and the built-in writers' names.
    FakeLocalWriterFacts localWriters;
    FakeLiveTranscription live;
    FakeLiveSpeakers liveSpeakers;
    // What the audio check's test playback was asked.
    PlayerLog checkPlayer;
    FakeAudioPlayerMaker checkPlayers{checkPlayer};
    std::unique_ptr<ImportCenter> imports;
    // Raised by the nudges and the briefs.
    FakeWindowRaiser raiser;
    FixedSavedAudio noSavedAudio{false};
    // The model with the passage marks, the live side of recordings, the brief and link actions
    // and the calendar and call nudges, as the app makes them; the pointers reach into it.
    std::unique_ptr<AppModelCore> core;
    AppModel* model = nullptr;
    LiveRecording* liveRecording = nullptr;
    MeetingBriefActions* briefs = nullptr;
    MeetingNudges* nudges = nullptr;
    // Which recordings and materials have their files, for the detail pane and Find speakers.
    std::unique_ptr<MeetingFileWatch> fileWatch;
};

}  // namespace nolt::test

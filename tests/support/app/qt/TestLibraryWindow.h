// The library window as the views' test app shows it: a real meeting store over a scratch
// library of its own (four meetings, two tagged "budget", one in the folder "Design"), a real
// app model over instant fakes for audio and AI, the window state, and the library window's
// rules and facades (App.library, App.home), all on the test app's virtual-time loop; the demo
// recording is a stand-in file. Deleted
// meetings go to a Trash folder inside the scratch folder.
//
// Header-only, for the test app; main thread.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "app/capture/FakeAudioSystem.h"
#include "app/capture/MemoryDefaults.h"
#include "app/library/MainWindowState.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppModel.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/TranscriptionResult.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/MeetingFileWriter.h"
#include "support/app/StoreServices.h"

namespace nolt::test {

// Builds the whole set of objects in its constructor and takes it down by hand in its destructor.
// The meeting files go to disk before the store exists, so the store finds them through its
// ordinary load; the loop then runs until that load is over, and the model and the window are
// built on the store after it. Store, model and window are public for the tests to drive, but they
// work with private members declared further down. The loop, prompts and panels are borrowed and
// must outlive this object.
class TestLibraryWindow {
public:
    TestLibraryWindow(ManualLoop& loop, PromptCenter& prompts, FilePanels& panels, const std::filesystem::path& scratch)
        : loop_(loop), root_(scratch / "Window library"), trash_(files_, scratch / "Window trash", ::getuid()) {
        // The creation times step down by 100 from one meeting to the next, so no two tie when
        // ordered by date, and this order is newest first.
        write("Budget review", 800'000'300, {"budget"});
        // The id is kept because the folder can only be made once the store runs; the move below
        // needs it to name this meeting.
        const UUID designSync = write("Design sync", 800'000'200, {"design"});
        write("Hiring debrief", 800'000'100, {"hiring", "budget"});
        write("Quarterly planning", 800'000'000, {});
        store = std::make_unique<MeetingStore>(
            MeetingStore::Services{.loop = loop, .workers = workers_, .files = files_, .trash = trash_,
                                   .audio = audio_, .log = log_, .engines = [] { return TranscriptionEngines{}; }},
            root_);
        // Moving a meeting by its id needs a store that has already read it, so the loop is driven
        // until loading() turns false.
        loop.runUntil([this] { return !store->loading().get(); }, 30);
        // When no folder comes back, "Design sync" stays where it was written and the rest is
        // built all the same.
        if (const std::optional<MeetingFolder> design = store->createFolder("Design")) {
            store->moveMeeting(designSync, design->id);
        }
        // The microphone, screen and key checks say yes whatever the machine allows, and the
        // system version is a fixed string, so what the views show does not depend on where the
        // tests run.
        model = std::make_unique<AppModel>(AppModel::Services{
            .loop = loop,
            .store = *store,
            .ai = engines_,
            .workers = workers_,
            .files = files_,
            .audio = audio_,
            .audioSystem = audioSystem_,
            .recordingDefaults = recordingDefaults_,
            .defaults = defaults_,
            .prompts = prompts,
            .log = log_,
            .makeCapture = nullptr,
            .executableFingerprint = std::nullopt,
            .microphoneAuthorized = [] { return true; },
            .screenCaptureAllowed = [] { return true; },
            .osVersion = [] { return std::string("12.5.0"); },
            .hasAPIKey = [](AIProvider) -> Task<bool> { co_return true; },
            .builtInWriterName = nullptr,
            .vettedOllamaTags = {}});
        // The window gets the very store, file system and recordingDefaults_ that the model got,
        // so both work on the same data. The demo file is only made when the window asks for it.
        window = std::make_unique<LibraryWindow>(LibraryWindow::Services{.loop = loop,
                                                                         .store = *store,
                                                                         .model = *model,
                                                                         .state = state,
                                                                         .panels = panels,
                                                                         .files = files_,
                                                                         .recordingDefaults = recordingDefaults_,
                                                                         .passageFocus = passageFocus,
                                                                         .preparationEvent = preparationEvent,
                                                                         .root = root_,
                                                                         .demoAudio = [this] { return demoAudio(); }},
                                                 MainWindow::Hooks{});
    }
    // Users go before what they use: the window, then the model, then the store. Left to member
    // order, the private members (workers, files, log) would be destroyed first, under a store
    // still using them. finishWrites() comes while the workers are there, and the last run of the
    // loop lets work still queued on it finish before the members go.
    ~TestLibraryWindow() {
        window.reset();
        model.reset();
        if (store) store->finishWrites();
        store.reset();
        loop_.runUntilIdle();
    }

    // This and the two published values are handed to the window by reference, so they are
    // declared before it and outlive it. Tests can set them from outside.
    MainWindowState state;
    Published<std::optional<PassageFocus>> passageFocus;
    Published<std::optional<CalendarEvent>> preparationEvent;
    std::unique_ptr<MeetingStore> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<LibraryWindow> window;

private:
    // Both calls end at once with an error, so a test that sets off AI work gets a readable
    // failure instead of waiting for an answer.
    class NoEngines final : public MeetingAIService {
    public:
        Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path, ModelChoice,
                                                                    TranscriptionLanguage,
                                                                    std::vector<std::string>) override {
            co_return std::unexpected(AIError::providerMessage("No engines in the views' tests."));
        }
        Task<std::expected<AIResult, AIError>> complete(std::string, std::string, ModelChoice) override {
            co_return std::unexpected(AIError::providerMessage("No engines in the views' tests."));
        }
    };

    // A stand-in for the bundled demo recording: the install copies it without decoding it.
    std::optional<std::filesystem::path> demoAudio() {
        // The parent of root_ is the scratch folder, so the file lies beside the library and not
        // among its meetings. It is written on the first call; later calls find it there and
        // return the same path.
        const std::filesystem::path file = root_.parent_path() / "synthetic-launch-meeting.m4a";
        if (!std::filesystem::exists(file)) (void)files_.replaceAtomically(file, std::string(4096, '\0'));
        return file;
    }

    // Writes straight into the library folder, past the store, so it belongs before the store is
    // created. The returned id is the one the new Meeting carries, and the store knows the meeting
    // by it after loading.
    UUID write(const std::string& title, double created, const std::vector<std::string>& tags) {
        Meeting meeting{Timestamp(created)};
        meeting.title = title;
        meeting.state = Meeting::State::ready;
        meeting.setTags(tags);
        MeetingFileWriter(root_).write(meeting);
        return meeting.id;
    }

    // Members are initialized in the order they stand here: loop_ must precede log_ and
    // audioSystem_, which take its clock, and files_ must precede trash_, audio_ and log_, which
    // are built on it.
    ManualLoop& loop_;
    std::filesystem::path root_;
    ThreadPool workers_{1, "app.nolt.Nolt.views-test"};
    PosixFileSystem files_;
    FreedesktopTrash trash_;
    FFmpegAudioFileOpener audio_{files_};
    LineMirror mirror_;
    DiagnosticLog log_{DiagnosticLog::Settings{}, files_, loop_.clock(), mirror_};
    NoEngines engines_;
    FakeAudioSystem audioSystem_{loop_.clock()};
    // Two separate sets: this one is shared by the model and the window, while defaults_ goes to
    // the model alone.
    MemoryDefaults recordingDefaults_;
    MemoryDefaults defaults_;
};

}  // namespace nolt::test

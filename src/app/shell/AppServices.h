// Everything the app model stands on in the running app, made in start-up order over the
// platform layers the composition gives (the audio file reader, the sound server, the HTTP
// transport, the keyring, the speech engines): the worker pool, the meeting store over the
// library (which takes its write lock and loads on the pool), the AI client linked to the
// engines of this computer, the production capture, the saved-audio player, the passage marks,
// the import center, the live side of recordings, the app model with its hooks to these
// services, the questions about one meeting, the model comparison and Find speakers beside it,
// the link actions, the calendar and call nudges, the speech models' preparation and benchmark,
// the AI setup (keys, choices, the local plan) and the shell's model. The Qt composition brings
// the Linux layers; the end-to-end tests bring their own.
//
// Nothing here waits for the network, and the library is read and the executable hashed (for
// the audio check's fingerprint) on the pool, so building the services never stalls the window.
//
// Threads: the main loop's. Everything in Platform must outlive the services; members go in
// reverse order, so the pool finishes its jobs before what they use is gone.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ai/AIClient.h"
#include "app/ai/ProviderKeyStore.h"
#include "app/aisetup/AISetupModel.h"
#include "app/assistant/AssistantRequestService.h"
#include "app/assistant/MeetingIntentService.h"
#include "app/assistant/NotesReadyHook.h"
#include "app/base/NotBuiltList.h"
#include "app/base/PromptCenter.h"
#include "app/base/WindowRaiser.h"
#include "app/calendar/MeetingBriefActions.h"
#include "app/cost/AudioRetention.h"
#include "app/cost/MonthlyBudget.h"
#include "app/base/FilePanels.h"
#include "app/calendar/CalendarCenter.h"
#include "app/recorder/CaptureImporter.h"
#include "app/calendar/MeetingNudgeParts.h"
#include "app/calendar/MeetingNudges.h"
#include "app/guards/ConsentPreferencesStore.h"
#include "app/live/LiveSpeakerController.h"
#include "app/live/LiveTranscriptController.h"
#include "app/pipeline/AIClientService.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/LocalAIEngines.h"
#include "app/playback/SavedAudioPlayback.h"
#include "app/shell/ReceivedCaptures.h"
#include "app/shell/CalendarForCaptures.h"
#include "app/shell/CloudHandoffState.h"
#include "app/shell/AppDevices.h"
#include "app/shell/AppModelCore.h"
#include "app/shell/AppShellModel.h"
#include "app/shell/EngineHealthSources.h"
#include "app/shell/SearchEntryGists.h"
#include "app/shell/StoredEngineSettings.h"
#include "app/shell/SystemMachineFacts.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speech/PassageIssues.h"
#include "app/speech/SpeechBenchmark.h"
#include "app/speech/SpeechModelPreparation.h"
#include "app/store/MeetingStore.h"
#include "app/store/LibraryPassageAudio.h"
#include "app/store/MeetingFileWatch.h"
#include "app/writers/LivePrivateSetupActions.h"
#include "app/writers/PrivateAISetupRunner.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/Trash.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class AppServices {
public:
    struct Platform {
        MainLoop& loop;
        FileSystem& files;
        Trash& trash;
        DiagnosticLog& log;
        // The standard defaults of this computer; the recording choice lives there too.
        Defaults& defaults;
        PromptCenter& prompts;
        AppDevices& devices;
        // Brought to the front by the calendar's nudges, briefs and sign-in and the assistant's
        // intents.
        WindowRaiser& window;
    };

    struct Options {
        // The library folder; the default one when none.
        std::optional<std::filesystem::path> library;
        // The folder of the program's resources (the recommendations table) and of nolt-llm;
        // the program's own folder when none.
        std::optional<std::filesystem::path> programFolder;
        // The writer models and tiers; the table in the program's folder when none.
        std::optional<ModelRecommendations> recommendations;
        // Written into every capture journal.
        std::optional<std::string> appVersion;
    };

    AppServices(Platform platform, Options options);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Whether the store holds the library's write lock; without it nothing may be written and
    // the store's storageError says why.
    bool libraryOpened() const { return store_.repository().isOpenForWriting(); }

    MeetingStore& store() { return store_; }
    // The library's disclosure preferences.
    ConsentPreferencesStore& consent() { return consent_; }
    AppModel& model() { return core_.model; }
    AudioRetention& retention() { return retention_; }
    MonthlyBudget& budget() { return budget_; }
    SpeakerFinder& speakers() { return speakers_; }
    // Which of a meeting's recordings and materials have their files, for the detail pane.
    MeetingFileWatch& fileWatch() { return fileWatch_; }
    ImportCenter& imports() { return imports_; }
    ShellModel& shell() { return shell_; }
    AIClient& ai() { return ai_; }
    HTTPTransport& http() { return *platform_.devices.http; }
    LocalAIEngines& engines() { return engines_; }
    SavedAudioPlayback& playback() { return playback_; }
    LiveTranscriptController& liveTranscript() { return liveTranscript_; }
    LiveSpeakerController& liveSpeakers() { return liveSpeakers_; }
    MeetingBriefActions& links() { return core_.nudgeParts.briefs; }
    MeetingNudges& nudges() { return core_.nudgeParts.nudges; }
    // The calendar center, made on first use (it is the nudges' calendar).
    CalendarCenter& calendar();
    SpeechModelPreparation& speechModels() { return speechModels_; }
    SpeechBenchmark& speechBenchmark() { return speechBenchmark_; }
    AISetupModel& aiSetup() { return aiSetup_; }
    AssistantRequestService& assistantRequests() { return assistantRequests_; }
    NotesReadyHook& notesReadyHook() { return notesReadyHook_; }
    MeetingIntentService& intents() { return intents_; }
    AudioSystem& sound() { return *platform_.devices.sound; }
    // Opens saved recordings for decoding; any thread.
    AudioFileOpener& audioFiles() { return *platform_.devices.audio; }
    ThreadPool& workers() { return workers_; }
    const std::filesystem::path& libraryFolder() const { return libraryFolder_; }
    const std::filesystem::path& programFolder() const { return programFolder_; }

    // The app went to the background (false), which writes what waits to be saved, or came to
    // the front (true), where the assistants' requests resume.
    void activeChanged(bool active);
    // The session ends: what the recording has journaled goes to disk before its stop begins,
    // as the system may not wait for the stop to end, and the live transcript ends at once.
    void prepareForSessionEnd();
    // What must be on disk before the process ends, however it ends: the pending saves, on the
    // error output the meetings that still could not be saved, and no audio check's test
    // recordings.
    void saveBeforeExit();

    // The app model's hooks and lazy services these services leave unset or as stand-ins,
    // each with the area it waits for.
    NotBuiltList notBuilt() const;

private:
    AppModelCore::Needs coreNeeds();
    // The meeting nudge notifier over the desktop's notifications and call detection over the
    // sound server's recording streams.
    void installNudgeMakers();
    void installHooks();
    // Hashes the executable on the pool and gives the model the fingerprint.
    Task<void> readExecutableFingerprint();

    Platform platform_;
    Options options_;
    std::filesystem::path libraryFolder_;
    std::filesystem::path programFolder_;
    ProviderKeyStore keys_;
    SystemMachineFacts machineFacts_;
    // After what its jobs read (the file system, the audio reader, the sound server), before
    // what submits to it.
    ThreadPool workers_;
    // The cloud providers' bases, as this computer's environment names them.
    ProviderEndpoints endpoints_;
    AIClient ai_;
    // What the engines read and change of this computer's settings, in the store made below.
    StoredEngineSettings engineSettings_{store_};
    LocalAIEngines engines_;
    // The engines' own workers, declared after the engines so that a transcription or a
    // generation still running at quit finishes before the engines it uses are gone.
    ThreadPool engineWorkers_;
    AIClientService aiService_;
    MeetingStore store_;
    ConsentPreferencesStore consent_;
    SavedAudioPlayback playback_;
    // The calendar center as the recorder import asks it; before the import, which holds it.
    CalendarForCaptures captureCalendar_{*this};
    // The import center's recorder import (its calendar is the calendar center's); before the
    // center, whose suspended imports it must outlive.
    CaptureImporter captureImporter_;
    // The file panels of the imports, the calendar folder and the synced folder; before the
    // import center and the nudges (which own the calendar center) that ask with them.
    FilePanels panels_;
    ImportCenter imports_;
    LiveTranscriptController liveTranscript_;
    LiveSpeakerController liveSpeakers_;
    // What the device and cloud handoff ask of the library; before the model, whose recorder
    // centers ask it.
    ReceivedCaptures receivedCaptures_{store_, imports_};
    // Whether a brief's passages can still be played; before the briefs that ask it.
    LibraryPassageAudio savedAudio_{store_, platform_.files};
    // The marks on passages, the live side of recordings, the model and the calendar's nudges.
    AppModelCore core_;
    CloudHandoffState cloudHandoff_{core_.model.recorderCloud};
    AudioRetention retention_;
    MonthlyBudget budget_;
    // Before Find speakers, which asks it.
    MeetingFileWatch fileWatch_;
    SpeakerFinder speakers_;
    CalendarCenter* calendarCenter_ = nullptr;
    SpeechModelPreparation speechModels_;
    SpeechBenchmark speechBenchmark_;
    // The private setup's steps over the engines: the speech model, the built-in writer's
    // download and a test note.
    LivePrivateSetupActions setupActions_;
    PrivateAISetupRunner setupRunner_;
    EngineHealthSources healthSources_{engines_, platform_.files};
    AISetupModel aiSetup_;
    // Applies the changes assistants file through nolt-mcp; started with the main window.
    AssistantRequestService assistantRequests_;
    // The person's script run when a meeting's notes are ready (the model's notesReady).
    NotesReadyHook notesReadyHook_;
    AppShellModel shell_;
    // The meetings' gists as the desktop's search shows them, for the automation's answers.
    SearchEntryGists gists_;
    // The actions offered to the desktop's automation, over the model and the shell's drafts.
    MeetingIntentService intents_;
    TaskScope tasks_;
};

}  // namespace nolt

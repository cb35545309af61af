// The shell's own services in the running app, made together so the composition root adds them
// in one place: the update wrapper over the signed feed (off unless this computer names a feed
// and its key; it installs in place, and downloads in the background to install at quit, only
// when the running copy is a replaceable install folder, InstallFolder, and otherwise says where
// the verified download waits), the opt-in usage counts
// that the app model's events feed, the Settings window's faces, the menu bar's commands, the
// rows of the tray item, and the search results offered to the desktop's search with the indexer
// that feeds them (the tray and the desktop's search are the platform's, given). The app model, the
// meeting store, the library search and the library window are optional: without them the
// commands and tray rows that need them are left out and system search is not offered. Main thread; everything given
// must outlive it.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/base/NotBuiltList.h"
#include "app/base/Subscriptions.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/shell/AppCommand.h"
#include "app/shell/StartSteps.h"
#include "core/calendar/CalendarEvent.h"

namespace nolt {

class AISetupFacade;
class AISetupModel;
class AssistantRequestService;
class AssistantSettingsFacade;
class AssistantSetupFacade;
class AssistantSetupModel;
class NotesReadyHook;
class NotesReadyHookFacade;
class AppModel;
class AppUpdater;
class CommandsFacade;
class Defaults;
class DesktopSearch;
class FileSystem;
class HelpSettingsFacade;
class HTTPTransport;
class LibraryBackupFacade;
class LibrarySearchService;
class LiveSpeakerController;
class LiveSpeakerControlsFacade;
class CalendarCenter;
class CalendarsSectionFacade;
class RecorderCloudCenter;
class RecorderCloudFacade;
class RecorderDevicesCenter;
class RecorderDevicesFacade;
class CallDetectionFacade;
class LiveTranscriptController;
class LocalModelStore;
class ModelRecommendations;
class LibraryWindow;
class MainLoop;
class MeetingConsentActions;
class ConsentPreferencesStore;
class ConsentSettingsFacade;
class MeetingStore;
class OllamaClient;
class OllamaSetupFacade;
class PrivacySettingsFacade;
class PrivateAIModelsFacade;
class PromptCenter;
class RecordingSetupPageFacade;
class RecordingSetupPageModel;
class RecordingSettingsFacade;
class SettingsDraft;
class SettingsFacade;
class TemplateSettingsFacade;
class ShellModel;
class SpeechModelPreparation;
class SpeechBenchmark;
class SystemSearchIndexer;
class AudioRetention;
class CostSettingsFacade;
class MonthlyBudget;
class Desktop;
class RetentionSettingsFacade;
class SavedAudioPlayback;
class StorageFacade;
class SystemSearchProvider;
class ThreadPool;
class Tray;
class TrayController;
class Trash;
class SpellingHelperRowFacade;
class UpdateSettingsFacade;
class UsageMetrics;

class ShellServices {
public:
    struct Needs {
        MainLoop& loop;
        Defaults& defaults;
        HTTPTransport& transport;
        FileSystem& files;
        Trash& trash;
        // Opens the privacy, help and key pages in the browser.
        Desktop& desktop;
        PromptCenter& prompts;
        // The app's item in the desktop's tray, and the desktop's search that the system search
        // start step offers the library to; both outlive the services.
        Tray& tray;
        DesktopSearch& desktopSearch;
        ShellModel& shell;
        AppModel* model = nullptr;
        MeetingStore* store = nullptr;
        LibrarySearchService* search = nullptr;
        // The app's one saved-audio player, which the Playback menu steers.
        SavedAudioPlayback* playback = nullptr;
        // The library window, whose sheets, importer and demo meeting the menu commands open.
        LibraryWindow* library = nullptr;
        // Opens the speaker review window of the selected meeting (the "Review Speakers…" command).
        std::function<void()> reviewSpeakers;
        // Export the selected meeting, or every meeting but the demos, as Markdown notes.
        std::function<void()> exportMarkdown;
        std::function<void()> exportAllMarkdown;
        // Export the selected meeting as one file.
        std::function<void(MeetingExportFormat)> exportMeetingAs;
        // Export the selected meeting's confirmed notes package.
        std::function<void()> exportConfirmedNotes;
        // The consent actions on a meeting and the clipboard, for the tray's rows that copy the
        // recording's disclosure and mark its consent moment.
        MeetingConsentActions* consent = nullptr;
        // The library's disclosure preferences, for the privacy tab's consent section.
        ConsentPreferencesStore* consentPreferences = nullptr;
        // The AI setup behind the Settings window's AI & cost tab; the tab is left out without it.
        AISetupModel* aiSetup = nullptr;
        // The assistants' change requests, behind the Assistant tab's sections and its setup
        // sheet; the sections are left out without them.
        AssistantRequestService* assistantRequests = nullptr;
        // The live speaker guesses behind the Recording tab's section of theirs, which the live
        // transcript's engine decides whether this computer can run; left out without them.
        LiveSpeakerController* liveSpeakers = nullptr;
        // The calendar center behind the Calendar tab; the tab is left out without it.
        CalendarCenter* calendar = nullptr;
        // The recorder devices center behind the Devices tab; the tab is left out without it.
        RecorderDevicesCenter* recorderDevices = nullptr;
        // The recorder cloud center behind that tab's cloud section; the section is left out without it.
        RecorderCloudCenter* recorderCloud = nullptr;
        // Starts notes for one of today's meetings (the tray's "Start notes for" rows).
        std::function<void(const CalendarEvent& event)> startNotesFor;
        // Whether no notification service answers, which the Calendar tab's "Calls" section warns of.
        std::function<bool()> notificationsOff;
        LiveTranscriptController* liveTranscript = nullptr;
        // The script run when notes are ready, behind the Assistant tab's "Scripts" section.
        NotesReadyHook* notesReadyHook = nullptr;
        // The local Ollama service and where its program is installed, behind the AI & cost
        // tab's "Ollama (advanced)" section; the section is left out without them.
        OllamaClient* ollama = nullptr;
        std::function<std::optional<std::filesystem::path>()> ollamaInstalledAt;
        // The on-device speech models' preparation, which the setup tab's recording setup page
        // starts; the setup tab is left out without it or the app model.
        SpeechModelPreparation* speechModels = nullptr;
        // Whether the speech model file of a version ("v2", "v3") is on this computer: the
        // Recording tab's spelling helper row looks; the row is left out without it.
        std::function<bool(const std::string& version)> speechModelPresent;
        // The Help tab's speech engine comparison.
        SpeechBenchmark* speechBenchmark = nullptr;
        // The downloaded models and the table naming the writers' files, behind the Storage
        // tab's "Private AI models" section; the section is left out without them.
        LocalModelStore* modelStore = nullptr;
        const ModelRecommendations* recommendations = nullptr;
        // The Storage tab's backup row.
        LibraryBackupFacade* libraryBackup = nullptr;
        // The app's audio retention: the Storage tab's disk use and manager, and the Privacy
        // tab's retention controls, both left out without it (or the store and workers).
        AudioRetention* retention = nullptr;
        // The monthly budget behind the AI & cost tab's "AI cost" section.
        MonthlyBudget* budget = nullptr;
        // Flushes the diagnostic log and shows it in the file manager (the Help tab's row).
        std::function<void()> revealLogs;
        // Opens the "Send Feedback" window (the Help menu's "Send Feedback…").
        std::function<void()> sendFeedback;
        std::function<void(const std::string&)> copyText;
        // Where an update is unpacked and checked, and the desktop search's entries computed,
        // off the main thread; desktop search is left out without it.
        ThreadPool* workers = nullptr;
        QString version;
        QString build;
        // Where verified update downloads wait.
        std::filesystem::path updateStaging;
        // Brings the main window to the front; starts the quit path.
        std::function<void()> activate;
        std::function<void()> quit;
        // Quits, then starts the program at the given path with this launch's arguments.
        std::function<void(std::filesystem::path program)> quitAndStart;
    };

    explicit ShellServices(Needs needs);
    ~ShellServices();

    // "$XDG_CACHE_HOME/Nolt/Updates" when that variable holds an absolute path, else
    // "$HOME/.cache/Nolt/Updates".
    static std::filesystem::path defaultUpdateStaging();

    AppUpdater& updater() const { return *updater_; }
    CommandsFacade* commands() const { return commands_.get(); }
    UpdateSettingsFacade* updates() const { return updates_.get(); }
    SettingsFacade* settings() const { return settings_.get(); }

    // The start steps this shell makes real: the application icon, system search and the
    // app-location check (which has nothing to move on this system).
    StartSteps::Step applicationIconStep();
    StartSteps::Step systemSearchStep();
    StartSteps::Step appLocationStep();

    // The menu commands given no action and the Settings tabs left out, each with the
    // subsystem it waits for.
    NotBuiltList notBuilt() const;

private:
    // The menu commands that open the library window's sheets, its importer and the demo.
    void addWindowCommands(std::map<AppCommand, std::function<void()>>& commands);
    // Selects the demo meeting, installing it first; a failure is an alert.
    void openDemo();
    // The spelling helper rows of the Recording tab and of the recording setup page.
    void makeSpellingHelpers(AppModel& model);
    // Sets the desktop search switch, before and after the indexer is made.
    void setSystemSearchEnabled(bool on);

    Needs needs_;
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<UsageMetrics> usage_;
    std::unique_ptr<UpdateSettingsFacade> updates_;
    std::unique_ptr<PrivacySettingsFacade> privacy_;
    std::unique_ptr<StorageFacade> storage_;
    std::unique_ptr<PrivateAIModelsFacade> privateModels_;
    std::unique_ptr<LiveSpeakerControlsFacade> liveSpeakers_;
    std::unique_ptr<CalendarsSectionFacade> calendars_;
    std::unique_ptr<RecorderDevicesFacade> recorderDevices_;
    std::unique_ptr<RecorderCloudFacade> recorderCloud_;
    std::unique_ptr<CallDetectionFacade> callDetection_;
    std::unique_ptr<ConsentSettingsFacade> consentSettings_;
    std::unique_ptr<AISetupFacade> aiSetup_;
    std::unique_ptr<OllamaSetupFacade> ollamaSetup_;
    std::unique_ptr<RecordingSetupPageModel> recordingSetup_;
    std::unique_ptr<RecordingSetupPageFacade> recordingSetupFace_;
    // The Settings window's draft, over the meeting store when there is one.
    std::unique_ptr<SettingsDraft> settingsDraft_;
    std::unique_ptr<RetentionSettingsFacade> retention_;
    std::unique_ptr<CostSettingsFacade> cost_;
    std::unique_ptr<TemplateSettingsFacade> templateSettings_;
    std::unique_ptr<RecordingSettingsFacade> recordingSettings_;
    std::unique_ptr<SpellingHelperRowFacade> spellingHelper_;
    std::unique_ptr<SpellingHelperRowFacade> setupSpellingHelper_;
    Subscriptions spellingHelperInputs_;
    std::unique_ptr<HelpSettingsFacade> helpSettings_;
    std::unique_ptr<AssistantSetupModel> assistantSetup_;
    std::unique_ptr<AssistantSetupFacade> assistantSetupFace_;
    std::unique_ptr<NotesReadyHookFacade> notesReadyHookFace_;
    std::unique_ptr<AssistantSettingsFacade> assistantSettings_;
    std::unique_ptr<SettingsFacade> settings_;
    std::unique_ptr<CommandsFacade> commands_;
    std::unique_ptr<TrayController> trayController_;
    std::unique_ptr<SystemSearchProvider> searchProvider_;
    std::unique_ptr<SystemSearchIndexer> indexer_;
    // The commands given an action.
    std::set<AppCommand> commandsWithAction_;
};

}  // namespace nolt

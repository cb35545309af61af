// The Settings window in the running app: the opt-in usage counts and the privacy tab over
// them, the tabs of its own that edit the window's draft (templates, recording, AI cost,
// retention), the help tab's rows, the spelling helper rows, and the window's face over them and
// the other areas' tabs and sections, which those areas build and give here.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <QString>

#include <memory>

#include "app/base/NotBuiltList.h"
#include "app/base/Subscriptions.h"
#include "app/settings/HelpActions.h"
#include "app/speech/SpellingHelperConditions.h"

namespace nolt {

class AISetupFacade;
class AppLifecycle;
class AppModel;
class AssistantSettingsFacade;
class AudioRetention;
class CalendarsSectionFacade;
class CallDetectionFacade;
class ConsentSettingsFacade;
class CostSettingsFacade;
class Defaults;
class Desktop;
class DiagnosticsCenter;
class DraftSpellingHelper;
class FeedbackWindow;
class HelpSettingsFacade;
class HTTPTransport;
class LibraryBackupFacade;
class LiveSpeakerControlsFacade;
class LocalAIEngines;
class MainLoop;
class MeetingStore;
class MonthlyBudget;
class OllamaSetupFacade;
class OnboardingController;
class PrivacySettingsFacade;
class PrivateAIModelsFacade;
class RecorderCloudFacade;
class RecorderDevicesFacade;
class RecordingSettingsFacade;
class RecordingSetupPageFacade;
class RetentionSettingsFacade;
class SettingsDraft;
class SettingsFacade;
class ShellSettingsRows;
class SpeechBenchmark;
class SpeechModelPreparation;
class SpellingHelperRowFacade;
class StoredSpellingHelper;
class StorageFacade;
class TemplateSettingsFacade;
class UpdateSettingsFacade;
class UsageMetrics;

// Answers the spelling helper rows' conditions over this computer's engines and the app model, and
// the Help tab's actions over the diagnostics, the first run's record and the app.
class SettingsParts final : public HelpActions, public SpellingHelperConditions {
public:
    struct Needs {
        MainLoop& loop;
        Defaults& defaults;
        // Where the usage counts are sent.
        HTTPTransport& transport;
        // Opens the privacy and help pages and shows folders in the file manager.
        Desktop& desktop;
        MeetingStore& store;
        AppModel& model;
        // The window's unsaved draft, over the store.
        SettingsDraft& draft;
        // Counted with the usage counts.
        QString version;
        QString build;
        // The faces of the other areas' tabs and sections; any may be null, which leaves its
        // section out.
        UpdateSettingsFacade* updates = nullptr;
        AISetupFacade* aiSetup = nullptr;
        OllamaSetupFacade* ollamaSetup = nullptr;
        RecordingSetupPageFacade* recordingSetup = nullptr;
        AssistantSettingsFacade* assistant = nullptr;
        LibraryBackupFacade* libraryBackup = nullptr;
        StorageFacade* storage = nullptr;
        PrivateAIModelsFacade* privateModels = nullptr;
        ConsentSettingsFacade* consent = nullptr;
        RecorderDevicesFacade* recorderDevices = nullptr;
        RecorderCloudFacade* recorderCloud = nullptr;
        LiveSpeakerControlsFacade* liveSpeakers = nullptr;
        CalendarsSectionFacade* calendars = nullptr;
        CallDetectionFacade* callDetection = nullptr;
        // What the sections built here stand on; a section is left out without what it needs.
        SpeechModelPreparation* speechModels = nullptr;
        // This computer's engines, whose speech model files ("v2", "v3") the spelling helper
        // rows look for; the rows are left out without them.
        LocalAIEngines* engines = nullptr;
        SpeechBenchmark* speechBenchmark = nullptr;
        AudioRetention* retention = nullptr;
        MonthlyBudget* budget = nullptr;
        // The first-run welcome the Help tab restarts; its rows are left out without it.
        OnboardingController* onboarding = nullptr;
        // The diagnostic log the Help tab's row shows in the file manager.
        DiagnosticsCenter& diagnostics;
        // The "Send Feedback" window.
        FeedbackWindow& feedback;
        // The Help tab's demo meeting and the desktop search switch.
        ShellSettingsRows& shellRows;
        // Brings the main window to the front.
        AppLifecycle& app;
    };

    explicit SettingsParts(Needs needs);
    ~SettingsParts() override;
    SettingsParts(const SettingsParts&) = delete;
    SettingsParts& operator=(const SettingsParts&) = delete;

    SettingsFacade& facade() const { return *settings_; }
    UsageMetrics& usage() const { return *usage_; }

    // The Settings tabs and sections left out, each with the area it waits for.
    NotBuiltList notBuilt() const;

    void revealLogs() override;
    void restartWelcome() override;
    void openDemo() override;
    bool modelPresent(const std::string& version) const override;
    bool recording() const override;

private:
    // The spelling helper rows of the Recording tab and of the recording setup page.
    void makeSpellingHelpers(Needs& needs);

    AppModel& model_;
    Desktop& desktop_;
    DiagnosticsCenter& diagnostics_;
    ShellSettingsRows& shellRows_;
    AppLifecycle& app_;
    OnboardingController* onboarding_ = nullptr;
    LocalAIEngines* engines_ = nullptr;
    std::unique_ptr<UsageMetrics> usage_;
    std::unique_ptr<PrivacySettingsFacade> privacy_;
    std::unique_ptr<TemplateSettingsFacade> templates_;
    std::unique_ptr<CostSettingsFacade> cost_;
    std::unique_ptr<RetentionSettingsFacade> retention_;
    std::unique_ptr<RecordingSettingsFacade> recording_;
    std::unique_ptr<DraftSpellingHelper> draftSpelling_;
    std::unique_ptr<StoredSpellingHelper> storedSpelling_;
    std::unique_ptr<SpellingHelperRowFacade> spellingHelper_;
    std::unique_ptr<SpellingHelperRowFacade> setupSpellingHelper_;
    Subscriptions spellingHelperInputs_;
    std::unique_ptr<HelpSettingsFacade> help_;
    std::unique_ptr<SettingsFacade> settings_;
};

}  // namespace nolt

// The Settings window in the running app, built from the parts of the areas that own its tabs
// in order: its draft, the Assistant tab, the AI & cost tab, the recording setup page, the
// Storage tab's sections, the private models, the consent section, the Devices tab, the live
// speaker guesses, the Calendar tab, and the window's face over all of them (SettingsParts).
// They go in reverse.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

#include "app/base/NotBuiltList.h"

namespace nolt {

class AISetupParts;
class AppLifecycle;
class AppServices;
class AssistantParts;
class CalendarTabParts;
class ConsentSettingsParts;
class Defaults;
class Desktop;
class DiagnosticsCenter;
class FeedbackWindow;
class FileSystem;
class LibraryBackupParts;
class LiveSpeakerParts;
class MainLoop;
class PrivateModelsParts;
class RecorderParts;
class RecordingSetupParts;
class SettingsDraft;
class SettingsFacade;
class SettingsParts;
class SettingsTabOpener;
class ShellSettingsRows;
class StorageParts;
class UpdatesParts;
class UsageMetrics;
class WindowParts;

class SettingsWindowParts {
public:
    struct Needs {
        MainLoop& loop;
        FileSystem& files;
        Defaults& defaults;
        Desktop& desktop;
        AppServices& services;
        WindowParts& window;
        UpdatesParts& updates;
        LibraryBackupParts& backup;
        DiagnosticsCenter& diagnostics;
        FeedbackWindow& feedback;
        // Opens the window's other tabs from the AI & cost tab.
        SettingsTabOpener& tabs;
        ShellSettingsRows& shellRows;
        AppLifecycle& app;
    };

    explicit SettingsWindowParts(Needs needs);
    ~SettingsWindowParts();
    SettingsWindowParts(const SettingsWindowParts&) = delete;
    SettingsWindowParts& operator=(const SettingsWindowParts&) = delete;

    SettingsFacade& facade() const;
    UsageMetrics& usage() const;
    // What the window's own parts leave unset or as stand-ins.
    NotBuiltList notBuilt() const;

private:
    std::unique_ptr<SettingsDraft> draft_;
    std::unique_ptr<AssistantParts> assistant_;
    std::unique_ptr<AISetupParts> aiSetup_;
    std::unique_ptr<RecordingSetupParts> recordingSetup_;
    std::unique_ptr<StorageParts> storage_;
    std::unique_ptr<PrivateModelsParts> privateModels_;
    std::unique_ptr<ConsentSettingsParts> consent_;
    std::unique_ptr<RecorderParts> recorder_;
    std::unique_ptr<LiveSpeakerParts> liveSpeakers_;
    std::unique_ptr<CalendarTabParts> calendarTab_;
    std::unique_ptr<SettingsParts> settings_;
};

}  // namespace nolt

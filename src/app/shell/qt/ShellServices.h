// The shell's own services in the running app, made together so the composition root adds them
// in one place: the menu bar's commands, the rows of the tray item, and the search results
// offered to the desktop's search with the indexer that feeds them (the tray and the desktop's
// search are the platform's, given). The app model, the meeting store, the library search and
// the library window are optional: without them the commands and tray rows that need them are
// left out and system search is not offered. Main thread; everything given must outlive it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/base/NotBuiltList.h"
#include "app/shell/AppCommand.h"
#include "app/shell/StartSteps.h"
#include "app/shell/SystemSearchProvider.h"
#include "app/shell/qt/TrayController.h"

namespace nolt {

class AppLifecycle;
class AppModel;
class AppUpdater;
class CalendarCenter;
class CommandsFacade;
class Defaults;
class DesktopSearch;
class FeedbackWindow;
class FileSystem;
class LibraryBackupFacade;
class LibrarySearchService;
class LibraryWindow;
class MainLoop;
class MeetingConsentActions;
class MeetingNudges;
class MeetingStore;
class SavedAudioPlayback;
class SettingsFacade;
class ShellModel;
class LibraryReader;
class SystemSearchIndexer;
class ThreadPool;
class Tray;
class WindowCommands;

// The library as the desktop's search asks it (SystemSearchProvider::Library), and the tray's
// way to start notes for one of today's meetings (TrayController::NotesStarter), too.
class ShellServices final : private SystemSearchProvider::Library, private TrayController::NotesStarter {
public:
    struct Needs {
        MainLoop& loop;
        Defaults& defaults;
        FileSystem& files;
        // The app's item in the desktop's tray, and the desktop's search that the system search
        // start step offers the library to; both outlive the services.
        Tray& tray;
        DesktopSearch& desktopSearch;
        ShellModel& shell;
        // The updates, which the "Check for Updates…" command starts and the tray shows.
        AppUpdater& updater;
        // The Settings window, which the "Settings…", help and troubleshooting commands open.
        SettingsFacade& settings;
        // Brings the main window to the front; starts the quit path.
        AppLifecycle& app;
        AppModel* model = nullptr;
        MeetingStore* store = nullptr;
        LibrarySearchService* search = nullptr;
        // The app's one saved-audio player, which the Playback menu steers.
        SavedAudioPlayback* playback = nullptr;
        // The library window, whose sheets, importer and demo meeting the menu commands open.
        LibraryWindow* library = nullptr;
        // The main window's speaker review, exports and clipboard (the "Review Speakers…" and
        // export commands, and the tray's disclosure row).
        WindowCommands* window = nullptr;
        // The consent actions on a meeting, for the tray's rows that copy the recording's
        // disclosure and mark its consent moment.
        MeetingConsentActions* consent = nullptr;
        // The calendar center whose meetings of today the tray lists, and the nudges that start
        // notes for one of them (the tray's "Start notes for" rows).
        CalendarCenter* calendar = nullptr;
        MeetingNudges* nudges = nullptr;
        // The library's backup, which the "Back Up Library…" and "Restore from Backup…" commands start.
        LibraryBackupFacade* libraryBackup = nullptr;
        // The "Send Feedback" window (the Help menu's "Send Feedback…").
        FeedbackWindow* feedback = nullptr;
        // Where the desktop search's entries are computed, off the main thread; desktop search is
        // left out without it.
        ThreadPool* workers = nullptr;
    };

    explicit ShellServices(Needs needs);
    ~ShellServices();

    CommandsFacade* commands() const { return commands_.get(); }

    // The start steps this shell makes real: the application icon, system search and the
    // app-location check (which has nothing to move on this system).
    StartSteps::Step applicationIconStep();
    StartSteps::Step systemSearchStep();
    StartSteps::Step appLocationStep();

    // The menu commands given no action, each with the area it waits for.
    NotBuiltList notBuilt() const;

    // Selects the demo meeting, installing it first; a failure is an alert. Needs the library
    // window.
    void openDemo();
    // Whether the desktop search is on; sets it, before and after the indexer is made.
    bool systemSearchEnabled() const;
    void setSystemSearchEnabled(bool on);

private:
    // The menu commands that open the library window's sheets, its importer and the demo.
    void addWindowCommands(std::map<AppCommand, std::function<void()>>& commands);
    void search(std::string_view text, std::stop_token stop, std::function<void(std::vector<UUID>)> found) override;
    bool open(std::string_view link) override;
    void activateApp() override;
    void startNotesFor(const std::string& eventKey) override;

    Needs needs_;
    std::unique_ptr<CommandsFacade> commands_;
    std::unique_ptr<TrayController> trayController_;
    std::unique_ptr<SystemSearchProvider> searchProvider_;
    // Reads the demo meetings' identifiers, which the indexer keeps out.
    std::unique_ptr<LibraryReader> reader_;
    std::unique_ptr<SystemSearchIndexer> indexer_;
    // The commands given an action.
    std::set<AppCommand> commandsWithAction_;
};

}  // namespace nolt

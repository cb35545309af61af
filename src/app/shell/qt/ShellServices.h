// The shell's own services in the running app, made together so the composition root adds them
// in one place: the update wrapper over the signed feed (off unless this computer names a feed
// and its key), the opt-in usage counts that the app model's events feed, the menu bar's
// commands, the update settings' face, the tray item, and the desktop search provider with the
// indexer that feeds it. The app model, the meeting store and
// the library search are optional: without them the commands and tray rows that need them are
// left out and system search is not offered. Main thread; everything given must outlive it.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/shell/StartSteps.h"

namespace nolt {

class AppModel;
class AppUpdater;
class CommandsFacade;
class DBusSearchProvider;
class Defaults;
class FileSystem;
class HTTPTransport;
class LibrarySearchService;
class MainLoop;
class MeetingStore;
class PromptCenter;
class ShellModel;
class SpotlightIndexer;
class StatusNotifierTray;
class SystemSearchProvider;
class TrayController;
class UpdateSettingsFacade;
class UsageMetrics;

class ShellServices {
public:
    struct Needs {
        MainLoop& loop;
        Defaults& defaults;
        HTTPTransport& transport;
        FileSystem& files;
        PromptCenter& prompts;
        ShellModel& shell;
        AppModel* model = nullptr;
        MeetingStore* store = nullptr;
        LibrarySearchService* search = nullptr;
        QString version;
        QString build;
        // Where verified update downloads wait.
        std::filesystem::path updateStaging;
        // Brings the main window to the front; starts the quit path.
        std::function<void()> activate;
        std::function<void()> quit;
    };

    explicit ShellServices(Needs needs);
    ~ShellServices();

    // "$XDG_CACHE_HOME/Nolt/Updates" when that variable holds an absolute path, else
    // "$HOME/.cache/Nolt/Updates".
    static std::filesystem::path defaultUpdateStaging();

    CommandsFacade* commands() const { return commands_.get(); }
    UpdateSettingsFacade* updates() const { return updates_.get(); }

    // The start steps this shell makes real: the application icon, system search and the
    // app-location check (which has nothing to move on this system).
    StartSteps::Step applicationIconStep();
    StartSteps::Step systemSearchStep();
    StartSteps::Step appLocationStep();

private:
    Needs needs_;
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<UsageMetrics> usage_;
    std::unique_ptr<CommandsFacade> commands_;
    std::unique_ptr<UpdateSettingsFacade> updates_;
    std::unique_ptr<StatusNotifierTray> tray_;
    std::unique_ptr<TrayController> trayController_;
    std::unique_ptr<SystemSearchProvider> searchProvider_;
    std::unique_ptr<SpotlightIndexer> indexer_;
    std::unique_ptr<DBusSearchProvider> dbusSearch_;
};

}  // namespace nolt

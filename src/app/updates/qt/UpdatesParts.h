// The app's updates in the running app: the update wrapper over the signed feed (off unless this
// computer names a feed and its key; it installs in place, and downloads in the background to
// install at quit, only when the running copy is a replaceable install folder, InstallFolder,
// and otherwise says where the verified download waits) and the face of the Settings window's
// "Updates" section. The app model is optional: without it an update waits for nothing and
// writes nothing first.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <QString>

#include <filesystem>
#include <memory>

namespace nolt {

class AppLifecycle;
class AppModel;
class AppUpdater;
class Defaults;
class FileSystem;
class HTTPTransport;
class MainLoop;
class PromptCenter;
class ThreadPool;
class Trash;
class UpdateSettingsFacade;

class UpdatesParts {
public:
    struct Needs {
        MainLoop& loop;
        Defaults& defaults;
        HTTPTransport& transport;
        FileSystem& files;
        Trash& trash;
        PromptCenter& prompts;
        // What an update waits for and the saves it writes first.
        AppModel* model = nullptr;
        // Where an update is unpacked and checked; without it nothing installs in place.
        ThreadPool* workers = nullptr;
        QString version;
        QString build;
        // Where verified update downloads wait.
        std::filesystem::path updateStaging;
        // Quits once an update is in place, and starts its copy when it replaced this one.
        AppLifecycle& app;
    };

    explicit UpdatesParts(Needs needs);
    ~UpdatesParts();
    UpdatesParts(const UpdatesParts&) = delete;
    UpdatesParts& operator=(const UpdatesParts&) = delete;

    // "$XDG_CACHE_HOME/Nolt/Updates" when that variable holds an absolute path, else
    // "$HOME/.cache/Nolt/Updates".
    static std::filesystem::path defaultUpdateStaging();

    AppUpdater& updater() const { return *updater_; }
    UpdateSettingsFacade& facade() const { return *facade_; }

private:
    std::unique_ptr<AppUpdater> updater_;
    std::unique_ptr<UpdateSettingsFacade> facade_;
};

}  // namespace nolt

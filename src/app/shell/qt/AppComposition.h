// The composition root of the desktop app: over the platform layers it is given, builds the app
// objects and their facades in start-up order (build()), loads the main window and runs the
// event loop until the quit path ends it (run(), over the Linux layers of LinuxPlatform). main()
// stays thin and calls run(); the composition test calls build() over fakes of the same layers
// under a temporary home, and asks what is not built yet.
//
// Start-up order: claim the session (a later launch forwards its request and ends with 0), then
// the diagnostic log and running marker, then the app's services (AppServices: the library and
// its write lock, read on the worker pool, the AI client with this computer's engines, the app
// model), the library window and the detail pane over them (WindowParts), the quit path, the
// backup, the updates, the feedback window, the Settings window (SettingsWindowParts), the
// shell's services, the start steps, the session-bus actions, the facades and the App
// singleton, then the main window, whose showing runs the start steps, and the launch's own
// links and verbs (LaunchActions). Nothing waits for the network. On the
// way out the pending saves are written, then the parts go in reverse: the shell's services,
// the window's parts, the quit path, the services; when an update was put in place, the new
// copy's program then replaces this process, with the same arguments.
//
// A quit while recording asks first; SIGTERM, SIGINT and logind's shutdown signal end the
// session, which stops and saves the recording without asking (QuitCoordinator). Main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "app/base/NotBuiltList.h"
#include "app/shell/AppDevices.h"
#include "core/async/MainLoop.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "platform/defaults/Defaults.h"
#include "platform/desktop/MotionPreference.h"
#include "platform/instance/AppInstance.h"
#include "platform/search/DesktopSearch.h"
#include "platform/session/SessionGuard.h"
#include "platform/session/NetworkWatch.h"
#include "platform/session/SleepWatch.h"
#include "platform/tray/qt/Tray.h"

class QGuiApplication;

namespace nolt {

class AppServices;
class PromptCenter;
class SignalDescriptor;
class WindowParts;
struct LaunchRequest;

class AppComposition {
public:
    // The desktop's places the shell shows the app in: the tray and the desktop's search. Made
    // with the shell's services, once the library is open; none is null.
    struct ShellDevices {
        std::unique_ptr<Tray> tray;
        std::unique_ptr<DesktopSearch> search;
    };

    // What the platform makes and ends for the composition: the devices, the shell's devices
    // and the event loop's end.
    class Host {
    public:
        virtual ~Host() = default;
        // Called once, when this launch turns out to be the running app.
        virtual AppDevices connect() = 0;
        // Called once, after connect(), when the library is open.
        virtual ShellDevices connectShell() = 0;
        // Ends the event loop once the quit path has saved everything (QCoreApplication's in
        // the app; the view tests keep their loop running).
        virtual void terminate() = 0;
    };

    // The platform layers the app stands on: the Linux ones (LinuxPlatform) in the running app,
    // fakes in the composition test. Each must outlive the composition.
    struct Platform {
        MainLoop& loop;
        FileSystem& files;
        DiagnosticLog& log;
        Defaults& defaults;
        Trash& trash;
        AppInstance& instance;
        SessionGuard& session;
        SleepWatch& sleep;
        // The network's return; none where nothing reports it.
        NetworkWatch* network = nullptr;
        // The desktop's wish for less motion; none where nothing says it, and motion stays on.
        MotionPreference* motion = nullptr;
        Host& host;
    };

    // Runs the app over the Linux layers. The app object must exist; `termination` is the
    // descriptor main() made before any thread; `startedAt` is the monotonic reading at the top
    // of main().
    static int run(QGuiApplication& app, SignalDescriptor& termination, double startedAt);
    // Builds the running app up to its window, in start-up order, without loading the window or
    // running the event loop: run() does both, a test builds the same composition headless.
    // Null when this launch forwarded its request to the running app.
    static std::unique_ptr<AppComposition> build(Platform platform, const LaunchRequest& request, double startedAt);
    // "Nolt 1.4 (build 52)": what "nolt --version" prints (and an update's check reads).
    static std::string versionLine();

    // Writes what waits to be saved, then takes the parts down in reverse.
    ~AppComposition();
    AppComposition(const AppComposition&) = delete;
    AppComposition& operator=(const AppComposition&) = delete;

    // Every hook, lazy service, window sheet, menu command, start step and settings tab this
    // composition leaves unset or as a stand-in, with the area it waits for. Without a
    // library only the start steps are known.
    NotBuiltList notBuilt() const;
    // Why the library could not be opened; empty when it was.
    QString startupProblem() const;

    // The built parts the view tests drive, as the views reach them: the services and the
    // window's parts (null without a library) and the prompt center.
    AppServices* services() const;
    WindowParts* windowParts() const;
    PromptCenter& prompts() const;

private:
    struct Parts;
    AppComposition(Platform platform, double startedAt);
    // run() over `platform`; sets `startAfterQuit` when an update's copy is to start.
    static int serve(QGuiApplication& app, Platform platform, SignalDescriptor& termination, double startedAt,
                     std::optional<std::filesystem::path>& startAfterQuit);

    std::unique_ptr<Parts> parts_;
};

}  // namespace nolt

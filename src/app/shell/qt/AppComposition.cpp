#include "app/shell/qt/AppComposition.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include "app/base/AppLifecycle.h"
#include "app/base/PromptCenter.h"
#include "app/base/qt/AccessibleButtonActions.h"
#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "app/aisetup/SettingsTabOpener.h"
#include "app/assistant/qt/MeetingIntentsBus.h"
#include "app/capture/AudioCheckFolder.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/FatalSignalHandler.h"
#include "app/feedback/FeedbackPermission.h"
#include "app/feedback/FeedbackWindow.h"
#include "app/feedback/qt/FeedbackFacade.h"
#include "app/settings/NoltLinks.h"
#include "app/settings/ShellSettingsRows.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/guards/QuitCoordinator.h"
#include "app/guards/RecordingShutdownHold.h"
#include "app/guards/qt/RecordingIndicator.h"
#include "app/library/FeedbackOpener.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppPlaceOpener.h"
#include "app/shell/AppModelHooks.h"
#include "app/shell/AppServices.h"
#include "app/shell/FirstFrameWatch.h"
#include "app/shell/LaunchActions.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/InstallFolder.h"
#include "app/shell/StartSteps.h"
#include "app/shell/qt/AppStartSteps.h"
#include "app/updates/UpdateSettingsText.h"
#include "app/updates/qt/UpdatesParts.h"
#include "app/shell/qt/LibraryBackupParts.h"
#include "app/shell/qt/LibraryFrameLog.h"
#include "app/shell/qt/LinuxPlatform.h"
#include "app/shell/qt/MainWindowPlacement.h"
#include "app/shell/qt/SceneGraphChoice.h"
#include "app/shell/qt/RunFeedbackFacts.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/shell/qt/SettingsWindowParts.h"
#include "app/shell/qt/ShellServices.h"
#include "app/shell/qt/WindowParts.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/RunningProgram.h"
#include "platform/instance/LaunchRequest.h"
#include "platform/session/qt/SignalWatcher.h"

namespace nolt {

namespace {

constexpr const char* mainView = "qrc:/qt/qml/Nolt/Main.qml";

std::vector<std::string> launchArguments(const QGuiApplication& app) {
    std::vector<std::string> arguments;
    const QStringList all = app.arguments();
    for (qsizetype index = 1; index < all.size(); ++index) arguments.push_back(all[index].toStdString());
    return arguments;
}

// Replaces this process with `program`, given this launch's arguments; returns only when that
// fails.
void startInstead(const std::filesystem::path& program, const QStringList& arguments) {
    std::vector<std::string> texts{program.string()};
    for (qsizetype index = 1; index < arguments.size(); ++index) texts.push_back(arguments[index].toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "nolt: could not start %s\n", program.c_str());
}

// Takes Qt's accessibility announcements once the app has quit, instead of its AT-SPI bridge.
// Deleting a window hides each of its items from inside the item's own destructor, and Qt
// 6.4's bridge, while a screen reader listens for object events, reads such a half-destroyed
// control through its accessibility interface for the announcement: that read writes over
// the control's QObject (its private pointer becomes null) and the control's next signal
// segfaults. The app has quit by then and its windows are going: there is nothing to announce.
void announceNothing(QAccessibleEvent*) {}

}  // namespace

// Members in construction order; they go in reverse. The parts answer the ways of the areas made
// before the shell and the Settings window to them: the model's and the AI tab's to the Settings
// window's tabs, the Settings window's to the shell's services, the window's parts' to the
// "Send Feedback" window, and every area's to the app's activation, quit and relaunch, and the
// quit path's to the app's end.
struct AppComposition::Parts final : AppPlaceOpener,
                                     AppLifecycle,
                                     FeedbackOpener,
                                     QuitCoordinator::Host,
                                     SettingsTabOpener,
                                     ShellSettingsRows {
    Parts(Platform given, double startedAt)
        : platform(std::move(given)), firstFrame(platform.loop, diagnostics, startedAt) {}

    Platform platform;
    DiagnosticsCenter diagnostics{platform.files, platform.loop.clock(), platform.log,
                                  DiagnosticsCenter::defaultLogsDirectory()};
    // Logs the first frame and from then on watches the main loop (the loading before it is not
    // a hang).
    FirstFrameWatch firstFrame;
    PromptCenter prompts;
    // Made once this launch is the running app; the shell's once its library is open.
    std::optional<AppDevices> devices;
    std::optional<ShellDevices> shellDevices;
    // The sound server's input devices coming and going, logged; ends before the devices do.
    std::unique_ptr<AudioSubscription> deviceEvents;
    // Null when the library could not be opened (startupProblem says why), and so is every part
    // below but the quit path, the start steps and the faces.
    std::unique_ptr<AppServices> services;
    QString startupProblem;
    // The library window and the detail pane over the services.
    std::unique_ptr<WindowParts> window;
    // The session's shutdown waits while a recording runs or is being saved.
    std::optional<RecordingShutdownHold> recordingHold;
    std::unique_ptr<QuitCoordinator> quitting;
    // Backing up and restoring the library (the Storage tab, the progress sheet).
    std::unique_ptr<LibraryBackupParts> backup;
    // The update wrapper and its Settings section.
    std::unique_ptr<UpdatesParts> updates;
    // The "Send Feedback" window and its face.
    std::unique_ptr<RunFeedbackFacts> feedbackFacts;
    std::unique_ptr<FeedbackWindow> feedbackWindow;
    std::unique_ptr<FeedbackFacade> feedback;
    std::unique_ptr<SettingsWindowParts> settings;
    // The menu bar's commands, the tray and the system search.
    std::unique_ptr<ShellServices> shellServices;
    // The floating recording pill, made in the window's engine once the window opens.
    std::unique_ptr<RecordingIndicator> indicator;
    QQmlEngine* engine = nullptr;
    StartSteps steps;
    // The start steps that are stand-ins.
    NotBuiltList standInSteps;
    // Nolt's actions on the session bus, over the services.
    std::unique_ptr<MeetingIntentsBus> intents;
    // The program to start once this one has quit (an update was put in place).
    std::optional<std::filesystem::path> startAfterQuit;
    PromptCenterFacade promptsFacade{prompts};
    std::unique_ptr<ShellFacade> shell;
    std::unique_ptr<AppRoot> root;

    // The parts in start-up order; each stands on those before it.
    void openLibrary();
    void startWindow();
    void startQuitPath();
    void startBackup();
    void startUpdates();
    void startFeedback();
    void startSettings();
    void startShellServices();
    void startSteps();
    void startIntents();
    void watchSession();
    void startFaces();
    void listen();

    // Brings the app forward at the Settings window's AI & cost tab.
    void open(AppPlace place) override;
    // The Settings window's other tabs, and its rows over the shell's services, made after it.
    void openSettingsTab(std::string_view tab) override;
    void openDemo() override;
    bool systemSearchEnabled() const override;
    void setSystemSearchEnabled(bool on) override;
    void activate() override;
    void quit() override;
    void relaunch() override;
    void quitAndStart(std::filesystem::path program) override;
    // The "Send Feedback" window, made after the window's parts that ask for it.
    void openFeedback() override {
        if (feedbackWindow) feedbackWindow->open();
    }
    void raise() override { activate(); }
    // Not quit(): that asks the window to close, which asks for a quit again.
    void terminate() override { platform.host.terminate(); }
    // The window is hidden and its views hear nothing more: they no longer redraw themselves
    // for every state a stop at the session's end passes through.
    void leaveWindow() override;
    // Ends the process without the teardown once a stop for the session's end has saved
    // everything: the quit is logged and the running marker removed first, and an update put
    // in place still starts.
    [[noreturn]] void endAtOnce() override;
    std::optional<double> sessionLimit() const override { return platform.session.shutdownDelayLimit(); }
    // What the running app does with a launch's links and verbs, its own or a later launch's.
    void handle(const LaunchRequest& launch);
    // Quitting as the session ends (logout, shutdown, a termination signal): nothing is asked.
    void endSession();
    // What must be on disk before the process ends, however it ends.
    void saveBeforeExit();
};

void AppComposition::Parts::openLibrary() {
    devices.emplace(platform.host.connect());
    services = std::make_unique<AppServices>(AppServices::Platform{.loop = platform.loop,
                                                                   .files = platform.files,
                                                                   .trash = platform.trash,
                                                                   .log = platform.log,
                                                                   .defaults = platform.defaults,
                                                                   .prompts = prompts,
                                                                   .devices = *devices,
                                                                   .window = *this},
                                             AppServices::Options{.appVersion = std::string(NOLT_VERSION)});
    if (!services->libraryOpened()) {
        DiagnosticLog::event(DiagnosticCategory::storage, "library.open.failed", DiagnosticLevel::error);
        startupProblem = QString::fromStdString(services->store().storageError().get().value_or(""));
        services.reset();
        return;
    }
    // Test recordings of the person's voice that an earlier run left behind; this instance
    // holds the library, so no check of another one is running.
    AudioCheckFolder::removeLeftovers(platform.files, AudioCheckFolder::temporaryFolder());
    diagnostics.checkPermissions("launch", FeedbackAccess::read(services->model().audioRoute.get()));
    diagnostics.watchSleep(platform.sleep);
    deviceEvents = devices->sound->events([this](const AudioEvent& event) { diagnostics.audioEvent(event); });
    recordingHold.emplace(platform.session, services->model().activeID, services->model().stoppingID);
}

void AppComposition::Parts::startWindow() {
    window = std::make_unique<WindowParts>(*services, WindowParts::Platform{.loop = platform.loop,
                                                                            .files = platform.files,
                                                                            .defaults = platform.defaults,
                                                                            .prompts = prompts,
                                                                            .trash = platform.trash,
                                                                            .diagnostics = diagnostics,
                                                                            .desktop = *devices->desktop,
                                                                            .chooser = *devices->chooser,
                                                                            .feedback = *this});
}

void AppComposition::Parts::startQuitPath() {
    quitting = std::make_unique<QuitCoordinator>(
        QuitCoordinator::Services{.loop = platform.loop, .prompts = prompts, .log = platform.log, .host = *this},
        services ? &services->model() : nullptr);
}

void AppComposition::Parts::startBackup() {
    backup = std::make_unique<LibraryBackupParts>(LibraryBackupParts::Needs{.loop = platform.loop,
                                                                            .files = platform.files,
                                                                            .trash = platform.trash,
                                                                            .store = services->store(),
                                                                            .model = services->model(),
                                                                            .imports = services->imports(),
                                                                            .prompts = prompts,
                                                                            .panels = window->panels(),
                                                                            .desktop = *devices->desktop,
                                                                            .app = *this,
                                                                            .appVersion = std::string(NOLT_VERSION),
                                                                            .appBuild = std::string(NOLT_BUILD)});
}

void AppComposition::Parts::startUpdates() {
    updates = std::make_unique<UpdatesParts>(UpdatesParts::Needs{.loop = platform.loop,
                                                                 .defaults = platform.defaults,
                                                                 .transport = services->http(),
                                                                 .files = platform.files,
                                                                 .trash = platform.trash,
                                                                 .prompts = prompts,
                                                                 .model = &services->model(),
                                                                 .workers = &services->workers(),
                                                                 .version = QStringLiteral(NOLT_VERSION),
                                                                 .build = QStringLiteral(NOLT_BUILD),
                                                                 .updateStaging = UpdatesParts::defaultUpdateStaging(),
                                                                 .app = *this});
    quitting->setUpdates(&updates->updater());
}

void AppComposition::Parts::startFeedback() {
    feedbackFacts =
        std::make_unique<RunFeedbackFacts>(platform.files, services->store(), services->model(), updates->updater());
    feedbackWindow = std::make_unique<FeedbackWindow>(
        FeedbackWindow::Services{.loop = platform.loop,
                                 .workers = services->workers(),
                                 .diagnostics = diagnostics,
                                 .passageFeedback = services->model().passageIssues().passageFeedback,
                                 .log = platform.log,
                                 .transport = services->http(),
                                 .server = NOLT_FEEDBACK_SERVER,
                                 .supportAddress = NOLT_SUPPORT_ADDRESS,
                                 .troubleshootingLink = std::string(NoltLinks::support),
                                 .facts = *feedbackFacts,
                                 .desktop = *devices->desktop});
    feedback = std::make_unique<FeedbackFacade>(*feedbackWindow);
}

void AppComposition::Parts::startSettings() {
    settings = std::make_unique<SettingsWindowParts>(SettingsWindowParts::Needs{.loop = platform.loop,
                                                                                .files = platform.files,
                                                                                .defaults = platform.defaults,
                                                                                .desktop = *devices->desktop,
                                                                                .services = *services,
                                                                                .window = *window,
                                                                                .updates = *updates,
                                                                                .backup = *backup,
                                                                                .diagnostics = diagnostics,
                                                                                .feedback = *feedbackWindow,
                                                                                .tabs = *this,
                                                                                .shellRows = *this,
                                                                                .app = *this});
}

void AppComposition::Parts::startShellServices() {
    shellDevices.emplace(platform.host.connectShell());
    shellServices = std::make_unique<ShellServices>(ShellServices::Needs{
        .loop = platform.loop,
        .defaults = platform.defaults,
        .files = platform.files,
        .tray = *shellDevices->tray,
        .desktopSearch = *shellDevices->search,
        .shell = services->shell(),
        .updater = updates->updater(),
        .settings = settings->facade(),
        .app = *this,
        .model = &services->model(),
        .store = &services->store(),
        .search = &window->library().search,
        .playback = &services->playback(),
        .library = &window->library(),
        .window = window.get(),
        .consent = &window->consent(),
        .calendar = &services->calendar(),
        .nudges = &services->nudges(),
        .libraryBackup = &backup->facade(),
        .feedback = feedbackWindow.get(),
        .workers = &services->workers(),
    });
    AppModelHooks::install(services->model(), {.services = *services,
                                               .consent = &window->consent(),
                                               .diagnostics = &diagnostics,
                                               .usage = &settings->usage(),
                                               .places = this});
}

void AppComposition::Parts::startSteps() {
    StartSteps::Step indicatorStep;
    if (services) {
        indicator = std::make_unique<RecordingIndicator>(RecordingIndicator::Services{.loop = platform.loop,
                                                                                      .model = services->model(),
                                                                                      .store = services->store(),
                                                                                      .defaults = platform.defaults,
                                                                                      .app = *this,
                                                                                      .motion = platform.motion});
        indicatorStep = [this] {
            if (engine) indicator->start(*engine);
        };
    }
    steps = AppStartSteps::of(shellServices.get(), services.get(), std::move(indicatorStep), standInSteps);
}

void AppComposition::Parts::startIntents() {
    intents = std::make_unique<MeetingIntentsBus>(platform.loop, services->intents());
    intents->publish();
}

// logind's word that the session ends; after a sleep the recording in progress rebuilds its
// capture sources and the calendar refreshes; the network's return refreshes a calendar that
// could not be reached.
void AppComposition::Parts::watchSession() {
    platform.session.preparingForShutdown = [this](bool starting) {
        if (!starting) return;
        DiagnosticLog::event(DiagnosticCategory::app, "session.ending");
        endSession();
    };
    if (!services) return;
    services->model().watchSleep(platform.sleep);
    services->calendar().watchSleep(platform.sleep);
    if (platform.network) services->calendar().watchNetwork(*platform.network);
}

void AppComposition::Parts::startFaces() {
    shell = std::make_unique<ShellFacade>(services ? &services->shell() : nullptr, steps, startupProblem, *this,
                                          firstFrame);
    AppRoot::Facades faces{.prompts = &promptsFacade,
                           .shell = shell.get(),
                           .libraryBackup = backup ? &backup->facade() : nullptr,
                           .commands = shellServices ? shellServices->commands() : nullptr,
                           .updates = updates ? &updates->facade() : nullptr,
                           .settings = settings ? &settings->facade() : nullptr,
                           .feedback = feedback.get()};
    if (window) window->showIn(faces);
    root = std::make_unique<AppRoot>(faces);
    AppRoot::setInstance(root.get());
}

// A later launch's request, and the app going to the background and coming back.
void AppComposition::Parts::listen() {
    AppInstance& instance = platform.instance;
    instance.activated = [this] { activate(); };
    instance.opened = [this](std::vector<std::string> links) { handle(LaunchRequest{.links = std::move(links)}); };
    instance.actionRequested = [this](std::string action) { handle(LaunchRequest{.actions = {std::move(action)}}); };
    // The connection ends with the facade.
    QObject::connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, shell.get(), [this](Qt::ApplicationState state) {
            const bool active = state == Qt::ApplicationActive;
            if (!services) return;
            services->activeChanged(active);
            if (active)
                diagnostics.checkPermissions("activate", FeedbackAccess::read(services->model().audioRoute.get()));
        });
}

void AppComposition::Parts::open(AppPlace place) {
    activate();
    switch (place) {
        case AppPlace::aiSettings: settings->facade().openTab(QStringLiteral("ai")); return;
        case AppPlace::storageSettings: settings->facade().openTab(QStringLiteral("storage")); return;
    }
}

void AppComposition::Parts::openSettingsTab(std::string_view tab) {
    settings->facade().openTab(QString::fromUtf8(tab.data(), static_cast<qsizetype>(tab.size())));
}

void AppComposition::Parts::openDemo() { shellServices->openDemo(); }

bool AppComposition::Parts::systemSearchEnabled() const { return shellServices->systemSearchEnabled(); }

void AppComposition::Parts::setSystemSearchEnabled(bool on) { shellServices->setSystemSearchEnabled(on); }

// Nudges, start notifications and launches raise the window through the shell; before its face
// is made there is no window to raise.
void AppComposition::Parts::activate() {
    if (shell) shell->requestActivation();
}

void AppComposition::Parts::quit() { quitting->requestQuit(); }

void AppComposition::Parts::relaunch() {
    startAfterQuit = runningProgram(platform.files);
    quitting->requestQuit();
}

void AppComposition::Parts::quitAndStart(std::filesystem::path program) {
    startAfterQuit = std::move(program);
    quitting->requestQuit();
}

void AppComposition::Parts::handle(const LaunchRequest& launch) {
    if (services) LaunchActions::handle(launch, services->shell(), *this);
}

void AppComposition::Parts::endSession() {
    if (services) services->prepareForSessionEnd();
    quitting->sessionEnding();
    quitting->requestQuit();
}

void AppComposition::Parts::leaveWindow() {
    for (QWindow* shown : QGuiApplication::topLevelWindows()) shown->hide();
    if (root) root->silence();
}

void AppComposition::Parts::saveBeforeExit() {
    if (services) services->saveBeforeExit();
}

void AppComposition::Parts::endAtOnce() {
    saveBeforeExit();
    diagnostics.terminate();
    std::fflush(nullptr);
    if (startAfterQuit) startInstead(*startAfterQuit, QCoreApplication::arguments());
    ::_exit(0);
}

AppComposition::AppComposition(Platform platform, double startedAt)
    : parts_(std::make_unique<Parts>(std::move(platform), startedAt)) {}

std::unique_ptr<AppComposition> AppComposition::build(Platform platform, const LaunchRequest& request,
                                                      double startedAt) {
    std::unique_ptr<AppComposition> composition(new AppComposition(std::move(platform), startedAt));
    Parts& parts = *composition->parts_;
    if (parts.platform.instance.claim(request) == AppInstance::Role::forwarded) return nullptr;

    parts.diagnostics.launch(NOLT_VERSION, NOLT_BUILD,
                             InstallFolder::inventory(parts.platform.files, QDir::homePath().toStdString()));
    // After launch took the previous run's record.
    FatalSignalHandler::install(parts.diagnostics.crashRecordFile());
    parts.openLibrary();
    if (parts.services) parts.startWindow();
    parts.startQuitPath();
    if (parts.services) {
        parts.startBackup();
        parts.startUpdates();
        parts.startFeedback();
        parts.startSettings();
        parts.startShellServices();
    }
    parts.startSteps();
    if (parts.services) parts.startIntents();
    parts.watchSession();
    parts.startFaces();
    parts.listen();
    return composition;
}

AppComposition::~AppComposition() {
    Parts& parts = *parts_;
    // The platform's layers outlive the composition: nothing they call may reach it.
    parts.platform.instance.activated = nullptr;
    parts.platform.instance.opened = nullptr;
    parts.platform.instance.actionRequested = nullptr;
    parts.platform.session.preparingForShutdown = nullptr;
    AppRoot::setInstance(nullptr);
    parts.intents.reset();
    parts.saveBeforeExit();
    // The services go before the quit is logged, and nothing that watches them outlives them.
    if (parts.quitting) parts.quitting->setUpdates(nullptr);
    parts.indicator.reset();
    if (parts.services) AppModelHooks::withdraw(parts.services->model());
    parts.shellServices.reset();
    parts.settings.reset();
    parts.updates.reset();
    // The tray leaves the panel with the rows it ran.
    parts.shellDevices.reset();
    parts.window.reset();
    parts.quitting.reset();
    parts.recordingHold.reset();
    parts.services.reset();
    parts.diagnostics.terminate();
}

NotBuiltList AppComposition::notBuilt() const {
    const Parts& parts = *parts_;
    NotBuiltList list = parts.standInSteps;
    if (parts.services) list.append(parts.services->notBuilt());
    if (parts.window) list.append(parts.window->notBuilt());
    if (parts.settings) list.append(parts.settings->notBuilt());
    if (parts.shellServices) list.append(parts.shellServices->notBuilt());
    return list;
}

QString AppComposition::startupProblem() const { return parts_->startupProblem; }

AppServices* AppComposition::services() const { return parts_->services.get(); }

WindowParts* AppComposition::windowParts() const { return parts_->window.get(); }

PromptCenter& AppComposition::prompts() const { return parts_->prompts; }

int AppComposition::run(QGuiApplication& app, SignalDescriptor& termination, double startedAt) {
    std::optional<std::filesystem::path> startAfterQuit;
    int status = 0;
    {
        // The Linux layers go with the app, before an update's copy starts in this process.
        LinuxPlatform linuxLayers;
        status = serve(app, linuxLayers.platform(), termination, startedAt, startAfterQuit);
    }
    if (startAfterQuit) startInstead(*startAfterQuit, app.arguments());
    return status;
}

int AppComposition::serve(QGuiApplication& app, Platform platform, SignalDescriptor& termination, double startedAt,
                          std::optional<std::filesystem::path>& startAfterQuit) {
    const LaunchRequest request = LaunchRequest::fromArguments(launchArguments(app));
    for (const std::string& unknown : request.unknown) {
        std::fprintf(stderr, "nolt: ignoring the argument \"%s\"\n", unknown.c_str());
    }
    std::unique_ptr<AppComposition> composition = build(std::move(platform), request, startedAt);
    if (!composition) return 0;
    Parts& parts = *composition->parts_;
    SignalWatcher watcher(termination, [&parts](int) { parts.endSession(); });

    // What the composition has started waits for the main loop; running it now starts the
    // library's read on the pool while the renderer is chosen and the window is made, instead
    // of once the window is made.
    QCoreApplication::sendPostedEvents();
    if (chooseSceneGraph() == SceneGraph::software) {
        DiagnosticLog::event(DiagnosticCategory::app, "window.softwareRenderer");
    }
    int status = 1;
    QAccessible::UpdateHandler previousAnnouncer = nullptr;
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AccessibleButtonActions::install(engine);
        parts.engine = &engine;
        // A QML module the window needs that is missing or broken ends the launch with a
        // sentence, not a crash.
        QStringList loadProblems;
        const QMetaObject::Connection collecting = QObject::connect(
            &engine, &QQmlEngine::warnings, &engine, [&loadProblems](const QList<QQmlError>& warnings) {
                for (const QQmlError& warning : warnings) loadProblems.push_back(warning.description());
            });
        engine.load(QUrl(QString::fromLatin1(mainView)));
        QObject::disconnect(collecting);
        if (engine.rootObjects().isEmpty()) {
            DiagnosticLog::event(DiagnosticCategory::app, "window.loadFailed", DiagnosticLevel::error);
            std::fprintf(stderr,
                         "nolt: Nolt's window could not be loaded (%s). Installing Qt's QML modules for Qt Quick "
                         "(qml6-module-qtquick-controls and the others scripts/install-deps.sh lists) provides it.\n",
                         loadProblems.join(QStringLiteral("; ")).toLocal8Bit().constData());
        } else {
            std::optional<LibraryFrameLog> libraryFrame;
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
            if (window && parts.services) libraryFrame.emplace(*window, parts.services->store().listed(), startedAt);
            std::optional<MainWindowPlacement> placement;
            if (window) {
                placement.emplace(*window, parts.platform.defaults, parts.services ? &parts.services->store() : nullptr,
                                  parts.window ? &parts.window->library().window : nullptr);
            }
            parts.handle(request);
            status = app.exec();
        }
        // The screen reader hears nothing of the teardown: see announceNothing.
        previousAnnouncer = QAccessible::installUpdateHandler(announceNothing);
        // The pill was made in this engine and goes with it.
        parts.indicator.reset();
        parts.engine = nullptr;
    }
    startAfterQuit = parts.startAfterQuit;
    const bool opened = parts.startupProblem.isEmpty();
    composition.reset();
    QAccessible::installUpdateHandler(previousAnnouncer);
    return opened ? status : 1;
}

std::string AppComposition::versionLine() { return UpdateSettingsText::versionLine(NOLT_VERSION, NOLT_BUILD); }

}  // namespace nolt

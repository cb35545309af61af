#include "app/shell/qt/AppComposition.h"

#include <csignal>
#include <cstdio>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "app/base/PromptCenter.h"
#include "app/capture/AudioCheckFolder.h"
#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "app/base/qt/QtMainLoop.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/shell/StandInModel.h"
#include "app/shell/StartSteps.h"
#include "app/shell/qt/SceneGraphChoice.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/shell/qt/ShellServices.h"
#include "core/base/SystemClock.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/storage/MeetingRepository.h"
#include "core/storage/SystemServices.h"
#include "platform/defaults/qt/SettingsDefaults.h"
#include "platform/http/CurlHTTPTransport.h"
#include "platform/instance/qt/DBusAppInstance.h"
#include "platform/session/qt/LogindSessionGuard.h"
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

// The start steps of a main window, in their order. The shell's services (the application
// icon, system search and the app-location check) are real when `shell` is given; the rest are
// not built yet.
StartSteps startSteps(ShellServices* shell) {
    StartSteps steps;
    for (ConstantText service : {ConstantText("applicationIcon"), ConstantText("audioRetention"),
                                 ConstantText("calendar"), ConstantText("systemSearch"),
                                 ConstantText("assistantRequests"), ConstantText("recorderDevices"),
                                 ConstantText("recorderCloud"), ConstantText("appLocation"),
                                 ConstantText("recordingIndicator")}) {
        const std::string_view name = service.view();
        if (shell && name == "applicationIcon") {
            steps.add(shell->applicationIconStep());
        } else if (shell && name == "systemSearch") {
            steps.add(shell->systemSearchStep());
        } else if (shell && name == "appLocation") {
            steps.add(shell->appLocationStep());
        } else {
            steps.add(StartSteps::standIn(service));
        }
    }
    return steps;
}

}  // namespace

// Members in construction order; they go in reverse.
struct AppComposition::Parts {
    DiagnosticsCenter diagnostics{SystemServices::files(), DiagnosticLog::shared(),
                                  DiagnosticsCenter::defaultLogsDirectory()};
    DBusAppInstance instance;
    LogindSessionGuard session;
    PromptCenter prompts;
    // Null when the library could not be opened; then startupProblem says why.
    std::unique_ptr<ShellModel> model;
    QString startupProblem;
    // The shell's services (updates, menu commands, tray, system search), made once the
    // library is open; null without one.
    QtMainLoop loop;
    SettingsDefaults defaults;
    CurlHTTPTransport transport{SystemServices::files()};
    std::unique_ptr<ShellServices> shellServices;
    StartSteps steps;
    PromptCenterFacade promptsFacade{prompts};
    std::unique_ptr<ShellFacade> shell;
    std::unique_ptr<AppRoot> root;

    void openLibrary();
    void startShellServices();
    // What the running app does with a launch's links and verbs, its own or a later launch's.
    void handle(const LaunchRequest& launch);
    void quit();
};

void AppComposition::Parts::openLibrary() {
    auto library = std::make_unique<MeetingRepository>(MeetingRepository::defaultRoot());
    std::expected<void, StorageError> opened = library->openForWriting();
    if (!opened) {
        const bool inUse = opened.error().kind == StorageError::Kind::libraryInUse;
        DiagnosticLog::event(DiagnosticCategory::storage, "library.open.failed", DiagnosticLevel::error,
                             {{DiagnosticField::kind, DiagnosticValue::token(inUse ? ConstantText("libraryInUse")
                                                                                   : ConstantText("file"))}});
        startupProblem = QString::fromStdString(opened.error().message());
        return;
    }
    model = std::make_unique<StandInModel>(std::move(library));
    // Test recordings of the person's voice that an earlier run left behind; this instance
    // holds the library, so no check of another one is running.
    AudioCheckFolder::removeLeftovers(SystemServices::files(), AudioCheckFolder::temporaryFolder());
    diagnostics.isRecording = [this] { return model->isRecording(); };
}

void AppComposition::Parts::startShellServices() {
    if (model) {
        shellServices = std::make_unique<ShellServices>(ShellServices::Needs{
            .loop = loop,
            .defaults = defaults,
            .transport = transport,
            .files = SystemServices::files(),
            .prompts = prompts,
            .shell = *model,
            .version = QStringLiteral(NOLT_VERSION),
            .build = QStringLiteral(NOLT_BUILD),
            .updateStaging = ShellServices::defaultUpdateStaging(),
            .activate = [this] { shell->requestActivation(); },
            .quit = [this] { quit(); },
        });
    }
    steps = startSteps(shellServices.get());
}

void AppComposition::Parts::handle(const LaunchRequest& launch) {
    if (!model) return;
    for (const std::string& link : launch.links) {
        if (model->open(link)) shell->requestActivation();
    }
    for (const std::string& action : launch.actions) {
        if (action == LaunchRequest::startNotes) model->startNotes();
        if (action == LaunchRequest::stopNotes) model->stopNotes();
    }
}

// Until the recording guards exist nothing records, so a quit ends at once.
void AppComposition::Parts::quit() {
    if (model) model->flushPendingSaves();
    QCoreApplication::quit();
}

int AppComposition::run(QGuiApplication& app, SignalDescriptor& termination, double startedAt) {
    Parts parts;
    const LaunchRequest request = LaunchRequest::fromArguments(launchArguments(app));
    for (const std::string& unknown : request.unknown) {
        std::fprintf(stderr, "nolt: ignoring the argument \"%s\"\n", unknown.c_str());
    }
    if (parts.instance.claim(request) == AppInstance::Role::forwarded) return 0;

    parts.diagnostics.launch(NOLT_VERSION, NOLT_BUILD);
    parts.openLibrary();
    parts.startShellServices();

    SignalWatcher watcher(termination, [&parts](int) { parts.quit(); });
    parts.session.preparingForShutdown = [](bool starting) {
        if (starting) DiagnosticLog::event(DiagnosticCategory::app, "session.ending");
    };
    auto firstFrame = [startedAt] {
        DiagnosticLog::event(DiagnosticCategory::app, "window.firstFrame", DiagnosticLevel::info,
                             {{DiagnosticField::sinceStartSeconds,
                               DiagnosticValue::seconds(SystemClock().monotonicSeconds() - startedAt)}});
    };
    parts.shell = std::make_unique<ShellFacade>(
        parts.model.get(), parts.steps, parts.startupProblem,
        ShellFacade::Hooks{.quit = [&parts] { parts.quit(); }, .firstFrame = firstFrame});
    parts.root = std::make_unique<AppRoot>(AppRoot::Facades{
        .prompts = &parts.promptsFacade,
        .shell = parts.shell.get(),
        .commands = parts.shellServices ? parts.shellServices->commands() : nullptr,
        .updates = parts.shellServices ? parts.shellServices->updates() : nullptr});
    AppRoot::setInstance(parts.root.get());

    parts.instance.activated = [&parts] { parts.shell->requestActivation(); };
    parts.instance.opened = [&parts](std::vector<std::string> links) {
        parts.handle(LaunchRequest{.links = std::move(links)});
    };
    parts.instance.actionRequested = [&parts](std::string action) {
        parts.handle(LaunchRequest{.actions = {std::move(action)}});
    };
    // Going to the background writes what waits to be saved; the connection ends with the facade.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, parts.shell.get(), [&parts](Qt::ApplicationState state) {
        if (parts.model && state != Qt::ApplicationActive) parts.model->flushPendingSaves();
    });

    if (chooseSceneGraph() == SceneGraph::software) {
        DiagnosticLog::event(DiagnosticCategory::app, "window.softwareRenderer");
    }
    int status = 1;
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QString::fromLatin1(mainView)));
        if (!engine.rootObjects().isEmpty()) {
            parts.handle(request);
            status = app.exec();
        }
    }
    AppRoot::setInstance(nullptr);
    if (parts.model) {
        parts.model->flushPendingSaves();
        // No audio check outlives the app: its test recordings go with it.
        AudioCheckFolder::removeLeftovers(SystemServices::files(), AudioCheckFolder::temporaryFolder());
    }
    parts.diagnostics.terminate();
    return parts.startupProblem.isEmpty() ? status : 1;
}

}  // namespace nolt

#include "support/app/qt/TestApp.h"

#include <QAccessible>
#include <QDir>
#include <QJSEngine>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/settings/qt/PrivacySettingsFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/qt/TemplateSettingsFacade.h"
#include "app/shell/AppUpdater.h"
#include "app/settings/UsageMetrics.h"
#include "app/shell/qt/CommandsFacade.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/shell/qt/UpdateSettingsFacade.h"
#include "app/store/LibraryBackupController.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/files/Trash.h"
#include "core/storage/DocumentCoding.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/MeetingFileWriter.h"
#include "support/app/ScriptedUpdateFramework.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {

namespace {
TestApp* current = nullptr;
TestControl* control = nullptr;

// A Trash that refuses: the views' backups never replace anything.
struct RefusingTrash : Trash {
    std::expected<Path, FileError> moveToTrash(const Path& item) override {
        return std::unexpected(FileError::system(FileOperation::rename, EXDEV, item));
    }
};
RefusingTrash refusingTrash;

Task<std::optional<std::filesystem::path>> chosenPath(std::filesystem::path path) { co_return path; }

std::filesystem::path makeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nolt-views-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}
}  // namespace

TestControl* TestControl::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(control != nullptr);
    QJSEngine::setObjectOwnership(control, QJSEngine::CppOwnership);
    return control;
}

int TestControl::count(const QString& what) const {
    if (what == QLatin1String("newMeeting")) return current->model.meetingsCreated;
    if (what == QLatin1String("startSteps")) return current->startStepsRun;
    if (what == QLatin1String("quit")) return current->quitRequests;
    if (what == QLatin1String("checkForUpdates")) return current->updateChecks;
    if (what == QLatin1String("privacyPage")) return current->privacyPagesOpened;
    if (what == QLatin1String("guidePage")) return current->guidesOpened;
    if (what == QLatin1String("helpPages")) return static_cast<int>(current->helpLinksOpened.size());
    if (what == QLatin1String("usageSent")) return static_cast<int>(current->usageServer->requests().size());
    if (what == QLatin1String("notePlays")) return current->plays.get();
    qWarning("TestControl.count: nothing is counted as %s", qPrintable(what));
    return -1;
}

QString TestControl::artifactPath(const QString& name) const {
    const QString folder = QStringLiteral(NOLT_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString TestControl::accessibleName(QObject* item) const {
    QAccessibleInterface* found = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return found ? found->text(QAccessible::Name) : QString();
}

QStringList TestControl::accessibleActions(QObject* item) const {
    QAccessibleInterface* found = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return found && found->actionInterface() ? found->actionInterface()->actionNames() : QStringList();
}

bool TestControl::accessibleInTree(QObject* item) const {
    QAccessibleInterface* found = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleInterface* parent = found ? found->parent() : nullptr;
    return parent && parent->indexOfChild(found) >= 0;
}

bool TestControl::performAccessibleAction(QObject* item, const QString& action) {
    if (!accessibleActions(item).contains(action)) return false;
    QAccessible::queryAccessibleInterface(item)->actionInterface()->doAction(action);
    return true;
}

void TestControl::settle() { current->loop.runUntilIdle(); }

void TestControl::advance(double seconds) { current->loop.advance(seconds); }

void TestControl::setAnswer(QString answer) {
    answer_ = std::move(answer);
    emit answerChanged();
}

void TestControl::askAlert(const QString& title, const QString& message, const QStringList& buttons) {
    Prompt prompt{.kind = Prompt::Kind::alert, .title = title.toStdString(), .message = message.toStdString()};
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        const PromptButton::Role role = index == 0 ? PromptButton::Role::primary
                                        : index == buttons.size() - 1 ? PromptButton::Role::cancel
                                                                      : PromptButton::Role::normal;
        prompt.buttons.push_back({buttons[index].toStdString(), role});
    }
    setAnswer(QString());
    constexpr std::size_t fallback = std::numeric_limits<std::size_t>::max();
    current->asking->spawn([this, prompt = std::move(prompt)]() -> Task<void> {
        const std::size_t chosen = co_await current->prompts.ask(Question<std::size_t>(prompt, fallback));
        setAnswer(chosen == fallback ? QStringLiteral("fallback") : QString::number(chosen));
    });
    settle();
}

void TestControl::askPanel(const QString& kind, const QString& title, const QString& directory,
                           const QString& suggestedName) {
    FilePanelRequest request{.title = title.toStdString(),
                             .directory = directory.toStdString(),
                             .suggestedName = suggestedName.toStdString()};
    if (kind == QLatin1String("saveFile")) request.kind = FilePanelRequest::Kind::saveFile;
    if (kind == QLatin1String("chooseFolder")) request.kind = FilePanelRequest::Kind::chooseFolder;
    setAnswer(QString());
    current->asking->spawn([this, request = std::move(request)]() -> Task<void> {
        const std::optional<std::filesystem::path> chosen = co_await current->panels.choose(request);
        setAnswer(chosen ? QString::fromStdString(chosen->string()) : QStringLiteral("fallback"));
    });
    settle();
}

bool TestControl::finishBackup() {
    return current->loop.runUntil([] { return !current->backup->activity().get(); }, 30);
}

void TestControl::useUpdater(const QString& which) {
    current->useUpdater(which);
    settle();
}

void TestControl::finishUpdateCheck() {
    if (current->onFramework) current->onFramework->last.set(current->loop.clock().now());
    settle();
}

void TestControl::recordUsage() {
    current->usage->record(UsageMetricEvent{.kind = UsageMetricEvent::Kind::notesFinished, .engine = "local"});
    settle();
}

bool TestControl::waitForUsage(int count) {
    return current->loop.runUntil(
        [count] { return static_cast<int>(current->usageServer->requests().size()) >= count; }, 30);
}

void TestControl::selectNoMeeting() {
    current->parts.store->select(std::nullopt);
    settle();
}

void TestControl::restartOnboarding() {
    current->libraryWindow->onboarding.send({OnboardingFlow::Event::Kind::restart});
    settle();
}

void TestControl::setDemoAudioLost(bool lost) { current->demoAudioLost = lost; }

void TestControl::failLibraryWrites(bool failing) {
    FaultInjectingFileSystem& faults = current->parts.services.faults;
    if (failing) {
        faults.failFrom(FileOperation::open, 1, EACCES);
    } else {
        faults.clearFaults();
    }
}

void TestControl::removeAllMeetings() {
    for (const Meeting& meeting : current->parts.store->meetings().get().copies()) (void)current->parts.store->remove(meeting.id);
    settle();
}

void TestControl::setCalendarConnected(bool connected) {
    CalendarOverview calendar;
    if (connected) {
        const Timestamp now = current->loop.clock().now();
        calendar = CalendarOverview{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
        calendar.problems["work"] = "The calendar could not be reached.";
        for (int index = 0; index < 7; ++index) {
            CalendarEvent event{.id = "event-" + std::to_string(index),
                                .provider = CalendarProviderKind::google,
                                .accountID = "work",
                                .calendarID = "primary",
                                .title = index == 0 ? "Launch review" : "Customer call " + std::to_string(index),
                                .start = now + (index == 0 ? -300.0 : 3600.0 * index),
                                .end = now + (index == 0 ? 1500.0 : 3600.0 * index + 1800)};
            if (index == 0) event.conference = ConferenceLink{.url = "https://zoom.example/j/1", .kind = ConferenceLink::Kind::zoom};
            calendar.upcoming.push_back(std::move(event));
        }
    }
    current->libraryWindow->calendar.set(std::move(calendar));
    settle();
}

int TestControl::loseRecordings(const QString& meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? current->parts.store->meeting(*id) : nullptr;
    if (!meeting) return 0;
    int lost = 0;
    for (const AudioArtifact& artifact : meeting->audio) {
        const std::optional<std::filesystem::path> file = current->parts.store->repository().audioURL(*meeting, artifact);
        std::error_code error;
        if (file && std::filesystem::remove(*file, error)) ++lost;
    }
    return lost;
}

void TestControl::stopAsking() {
    current->asking->stopAll();
    settle();
}

TestApp::TestApp() {
    seedLibrary();
    if (!parts.open()) qFatal("TestApp: the meeting store did not load");
    fileDesignSync();
    steps_.add([this] { ++startStepsRun; });
    promptsFacade_ = std::make_unique<PromptCenterFacade>(prompts);
    shell_ = std::make_unique<ShellFacade>(&model, steps_, QString(), ShellFacade::Hooks{.quit = [this] { ++quitRequests; }});
    scratch = makeScratch();
    const std::filesystem::path library = scratch / "Nolt";
    std::vector<Meeting> three;
    for (int index = 0; index < 3; ++index) {
        Meeting meeting{Timestamp(index)};
        meeting.title = "Meeting " + std::to_string(index + 1);
        const std::filesystem::path folder = library / "meetings" / meeting.id.text();
        (void)files.createFolder(folder, 0755);
        (void)files.replaceAtomically(folder / "meeting.json", DocumentCoding::encoded(meeting).value_or("{}"));
        three.push_back(std::move(meeting));
    }
    meetings.set(MeetingList::of(std::move(three)));
    backupRunner = std::make_unique<LibraryBackupRunner>(
        loop, files, refusingTrash, LibraryBackupRunner::Store{library, libraryOperation, [] {}, [] {}},
        std::vector<LibraryBackupRunner::Writer>{}, "1.0", std::nullopt);
    LibraryBackupController::Hooks hooks;
    hooks.choose = [this](FilePanelRequest request) {
        return chosenPath(scratch / (request.kind == FilePanelRequest::Kind::saveFile ? "Backup" : "Missing"));
    };
    hooks.meetingCount = [this] { return static_cast<std::int64_t>(meetings.get().size()); };
    backup = std::make_unique<LibraryBackupController>(loop, files, *backupRunner, library, libraryOperation, prompts,
                                                       std::move(hooks));
    backupFacade_ = std::make_unique<LibraryBackupFacade>(*backup, meetings, recording);
    updater = std::make_unique<AppUpdater>(AppUpdater::Services{loop, defaults, prompts, {}, {}, "updates.example.com"},
                                           UpdateAvailability::off(std::string(UpdateAvailability::notSetUp)), nullptr);
    commands_ = std::make_unique<CommandsFacade>(
        CommandsFacade::Sources{.updater = updater.get()},
        CommandsFacade::Actions{{AppCommand::newMeeting, [this] { model.createMeeting(); }},
                                {AppCommand::quit, [this] { ++quitRequests; }},
                                {AppCommand::settings, [this] { settings_->open(); }},
                                {AppCommand::checkForUpdates, [this] {
                                     ++updateChecks;
                                     updater->checkForUpdates();
                                 }}});
    updates_ = std::make_unique<UpdateSettingsFacade>(*updater, loop.clock(), QStringLiteral("1.4"), QStringLiteral("52"),
                                                      QStringLiteral("en_US"));
    usageServer = std::make_unique<LoopbackHTTPServer>();
    usageServer->route("POST", "/api/usage", HTTPReplies::text(204, ""));
    defaults.set(UsageMetrics::serverKey, usageServer->url(""));
    usageTransport = std::make_unique<CurlHTTPTransport>(files);
    usage = std::make_unique<UsageMetrics>(loop, defaults, *usageTransport,
                                           UsageMetrics::Build{.version = "1.4", .build = "52", .osMajor = 12}, "en_US");
    privacy_ = std::make_unique<PrivacySettingsFacade>(*usage, [this](const QString&) { ++privacyPagesOpened; });
    settingsDraft = std::make_unique<SettingsDraft>(*parts.store);
    templateSettings = std::make_unique<TemplateSettingsFacade>(*settingsDraft, QStringLiteral("en_US"),
                                                                [this](const QString&) { ++guidesOpened; });
    settings_ = std::make_unique<SettingsFacade>(SettingsFacade::Faces{.updates = updates_.get(),
                                                                       .privacy = privacy_.get(),
                                                                       .draft = settingsDraft.get(),
                                                                       .templates = templateSettings.get(),
                                                                       .openLink = [this](const QString& link) {
                                                                           helpLinksOpened.push_back(link);
                                                                       }});
    detail = std::make_unique<DetailParts>(parts, window);
    detailFacades_ = std::make_unique<DetailFacades>(detail->services(), files, "en_US");
    MainWindow::Hooks windowHooks;
    windowHooks.playedPassages = [this](const UUID&) { return playedPassages; };
    windowHooks.play = [this](const TranscriptSegment& passage, const UUID&) {
        playedPassages.insert(passage.id);
        plays.set(plays.get() + 1);
    };
    windowHooks.observePlayback = [this](std::function<void()> onChange) { return plays.observe(std::move(onChange)); };
    // A person who has been through the first run; the first run's tests restart it.
    std::filesystem::create_directories(parts.root / "local");
    std::ofstream(parts.root / "local" / OnboardingController::fileName) << R"({"stage":"done"})";
    libraryWindow = std::make_unique<LibraryWindow>(
        LibraryWindow::Services{.loop = loop,
                                .store = *parts.store,
                                .model = *parts.model,
                                .nudges = *parts.nudges,
                                .state = window,
                                .panels = panels,
                                .files = parts.services.files,
                                .recordingDefaults = parts.recordingDefaults,
                                .passageFocus = passageFocus,
                                .preparationEvent = preparationEvent,
                                .root = parts.root,
                                .demoAudio = [this] { return demoRecording(); }},
        std::move(windowHooks));
    root_ = std::make_unique<AppRoot>(AppRoot::Facades{.prompts = promptsFacade_.get(),
                                                       .shell = shell_.get(),
                                                       .libraryBackup = backupFacade_.get(),
                                                       .library = &libraryWindow->library,
                                                       .home = &libraryWindow->home,
                                                       .onboarding = &libraryWindow->onboardingFacade,
                                                       .commands = commands_.get(),
                                                       .updates = updates_.get(),
                                                       .settings = settings_.get(),
                                                       .meetingDetail = detailFacades_->meetingDetail(),
                                                       .attachmentDetails = detailFacades_->attachmentDetails(),
                                                       .thumbnails = detailFacades_->thumbnails(),
                                                       .passageRepair = detailFacades_->passageRepair(),
                                                       .termNote = detailFacades_->termNote()});
    control_ = std::make_unique<TestControl>();
    AppRoot::setInstance(root_.get());
    current = this;
    control = control_.get();
}

TestApp* TestApp::running() { return current; }

void TestApp::useUpdater(const QString& which) {
    const bool fixedCopy = which == QLatin1String("onFixedCopy");
    std::unique_ptr<AppUpdater>& made = fixedCopy ? fixedCopyUpdater : onUpdater;
    std::unique_ptr<UpdateSettingsFacade>& facade = fixedCopy ? fixedCopyUpdates_ : onUpdates_;
    if ((fixedCopy || which == QLatin1String("on")) && !made) {
        auto framework = std::make_unique<ScriptedUpdateFramework>();
        framework->installs = !fixedCopy;
        framework->downloads = fixedCopy;
        if (!fixedCopy) onFramework = framework.get();
        made = std::make_unique<AppUpdater>(AppUpdater::Services{loop, defaults, prompts, {}, {}, "updates.example.com"},
                                            UpdateAvailability::on(), std::move(framework));
        facade = std::make_unique<UpdateSettingsFacade>(*made, loop.clock(), QStringLiteral("1.4"), QStringLiteral("52"),
                                                        QStringLiteral("en_US"));
    }
    settings_->setUpdates(fixedCopy || which == QLatin1String("on") ? facade.get()
                          : which == QLatin1String("off")         ? updates_.get()
                                                                  : nullptr);
}

// Four meetings of the person's own, newest first: two tagged "budget", "Design sync" later
// filed in the folder "Design".
void TestApp::seedLibrary() {
    const MeetingFileWriter writer(parts.root);
    const auto write = [&](const char* title, double created, std::vector<std::string> tags) {
        Meeting meeting{Timestamp(created)};
        meeting.title = title;
        meeting.state = Meeting::State::ready;
        meeting.setTags(std::move(tags));
        writer.write(meeting);
        return meeting.id;
    };
    write("Budget review", 800'000'300, {"budget"});
    designSync_ = write("Design sync", 800'000'200, {"design"});
    write("Hiring debrief", 800'000'100, {"hiring", "budget"});
    write("Quarterly planning", 800'000'000, {});
}

void TestApp::fileDesignSync() {
    if (const std::optional<MeetingFolder> design = parts.store->createFolder("Design")) {
        parts.store->moveMeeting(designSync_, design->id);
    }
}

// The recording the build makes for the demo meeting.
std::optional<std::filesystem::path> TestApp::demoRecording() {
    if (demoAudioLost) return std::nullopt;
    return DemoMeeting::bundledAudio(files, std::filesystem::path(NOLT_BINARY_DIR) / "bin");
}

TestApp::~TestApp() {
    asking.reset();
    AppRoot::setInstance(nullptr);
    root_.reset();
    detailFacades_.reset();
    detail.reset();
    settings_.reset();
    templateSettings.reset();
    settingsDraft.reset();
    privacy_.reset();
    usage.reset();
    usageTransport.reset();
    usageServer.reset();
    fixedCopyUpdates_.reset();
    fixedCopyUpdater.reset();
    onUpdates_.reset();
    onUpdater.reset();
    updates_.reset();
    commands_.reset();
    updater.reset();
    libraryWindow.reset();
    backupFacade_.reset();
    backup.reset();
    backupRunner.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    current = nullptr;
    control = nullptr;
}

}  // namespace nolt::test

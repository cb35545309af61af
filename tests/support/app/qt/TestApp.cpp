/*
 * Builds a working app over fake platform layers and lets QML tests drive and inspect it. TestApp
 * first writes a small library to disk, then has the composition open it, waits for it to load,
 * and replaces the app's root with a copy whose backup face works on a separate scratch library.
 * TestControl is the QML side: it reaches the app through the file-level pointer to the current
 * TestApp, changes state or starts a task, and then runs the virtual loop so that results are
 * there when the call returns. Those pointers are set at the end of TestApp's constructor and
 * cleared in its destructor, so TestControl is usable only in between.
 */
#include "support/app/qt/TestApp.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QJSEngine>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>

#include "app/base/qt/AppRoot.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/onboarding/OnboardingController.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/AudioCheck.h"
#include "app/pipeline/LocalAIEngines.h"
#include "app/settings/NoltLinks.h"
#include "app/settings/UsageMetrics.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/shell/AppServices.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/qt/UpdateSettingsFacade.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/shell/qt/WindowParts.h"
#include "app/speech/LocalModelStore.h"
#include "app/store/LibraryBackupController.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/MeetingStore.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/files/Trash.h"
#include "core/model/FollowUpDetails.h"
#include "core/storage/DocumentCoding.h"
#include "platform/instance/LaunchRequest.h"
#include "support/MeetingFileWriter.h"
#include "support/app/ScriptedUpdateFramework.h"

namespace nolt::test {

namespace {
// Plain pointers that own nothing. TestControl's methods dereference the first without a check,
// and there is room for one TestApp at a time: a second would overwrite both, and whichever ended
// first would clear them for the other.
TestApp* current = nullptr;
TestControl* control = nullptr;

// The usage server the app is told of, and where its counts go; the fake network's server
// answers 204 there.
constexpr const char* usageServer = "http://127.0.0.1:9";
// Repeats the text of usageServer, so the two change together. It is both the key of the fake
// answer and the address that the counting compares against.
constexpr const char* usageEndpoint = "http://127.0.0.1:9/api/usage";

// A Trash that refuses: the views' backups never replace anything.
struct RefusingTrash : Trash {
    // Fails for any item without touching it, with the error a rename across file systems gives.
    std::expected<Path, FileError> moveToTrash(const Path& item) override {
        return std::unexpected(FileError::system(FileOperation::rename, EXDEV, item));
    }
};
// Lives as long as the program, so the reference handed to the backup runner outlives any TestApp.
RefusingTrash refusingTrash;

// Compares whole addresses: a request to the same path with a query string added would not be
// counted.
int requestsTo(const OfflineHTTPTransport& http, std::string_view url) {
    const std::vector<HTTPRequest> sent = http.sent();
    return static_cast<int>(std::ranges::count(sent, url, &HTTPRequest::url));
}

// Counts openings, not distinct links: the guide opened twice gives 2. The links are compared by
// their text, not by pointer.
int opened(const FakeDesktop& desktop, std::initializer_list<std::string_view> links) {
    return static_cast<int>(std::ranges::count_if(desktop.opened, [&links](const std::string& link) {
        return std::ranges::find(links, std::string_view(link)) != links.end();
    }));
}
}  // namespace

// The QML engine calls this when a view first uses the singleton, so a TestApp must exist by then.
// Without CppOwnership the engine would delete the object that TestApp's control_ already owns.
TestControl* TestControl::create(QQmlEngine*, QJSEngine*) {
    Q_ASSERT(control != nullptr);
    QJSEngine::setObjectOwnership(control, QJSEngine::CppOwnership);
    return control;
}

int TestControl::count(const QString& what) const {
    TestApp& app = *current;
    // Work that is ready but has not run yet would be missing from the counts, so the loop goes
    // idle first. Even this const method can therefore move the app forward.
    app.loop().runUntilIdle();
    if (what == QLatin1String("newMeeting")) return app.meetingsAdded;
    if (what == QLatin1String("startSteps")) {
        // Every run of the start steps installs the application icon anew.
        const qint64 icon = QGuiApplication::windowIcon().cacheKey();
        // Compares the icon's cache key with the one seen at the last call, so a call adds at most
        // 1: two runs of the start steps between two calls count once. Starting from 0, the first
        // call that finds an icon returns 1.
        if (!QGuiApplication::windowIcon().isNull() && icon != lastIcon_) ++startSteps_;
        lastIcon_ = icon;
        return startSteps_;
    }
    if (what == QLatin1String("quit")) return app.layers.terminations;
    if (what == QLatin1String("checkForUpdates")) {
        // Adds the two ways a check shows itself: the alert when updates are off, and the scripted
        // framework's own count once useUpdater("on") has made one. The framework made for
        // "onFixedCopy" is not part of the sum.
        return app.updatesOffAlerts + (app.onFramework ? app.onFramework->userChecks : 0);
    }
    if (what == QLatin1String("privacyPage")) return opened(*app.layers.desktop, {UsageMetrics::privacyURL});
    if (what == QLatin1String("guidePage")) return opened(*app.layers.desktop, {NoltLinks::guide});
    // An opened guide counts here as well as under "guidePage".
    if (what == QLatin1String("helpPages")) return opened(*app.layers.desktop, {NoltLinks::guide, NoltLinks::support});
    if (what == QLatin1String("usageSent")) return requestsTo(*app.layers.http, usageEndpoint);
    if (what == QLatin1String("notePlays")) return static_cast<int>(app.layers.players.plays.size());
    if (what == QLatin1String("inputSettings") || what == QLatin1String("outputSettings")) {
        const Desktop::SoundPage page =
            what == QLatin1String("inputSettings") ? Desktop::SoundPage::input : Desktop::SoundPage::output;
        return static_cast<int>(std::ranges::count(app.layers.desktop->soundPages, page));
    }
    // A misspelt name gives -1 and a warning, so that it can't pass for something that happened 0
    // times.
    qWarning("TestControl.count: nothing is counted as %s", qPrintable(what));
    return -1;
}

QString TestControl::copiedText() const {
    const std::vector<std::string>& copied = current->layers.desktop->copied;
    return copied.empty() ? QString() : QString::fromStdString(copied.back());
}

void TestControl::failSoundSettings(bool failing) { current->layers.desktop->soundSettingsFail = failing; }

QString TestControl::versionLine() const { return QString::fromStdString(AppComposition::versionLine()); }

int TestControl::audioCheckSeconds() const { return AudioCheck::checkSeconds; }

int TestControl::followUpOwnerCharacters() const { return static_cast<int>(FollowUpDetails::maxOwnerCharacters); }

int TestControl::followUpWaitingOnCharacters() const {
    return static_cast<int>(FollowUpDetails::maxWaitingOnCharacters);
}

QString TestControl::artifactPath(const QString& name) const {
    // The folder is made here because saving an image does not create missing folders; mkpath also
    // succeeds when it is already there.
    const QString folder = QStringLiteral(NOLT_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString TestControl::accessibleName(QObject* item) const {
    // The interface belongs to QAccessible's cache and must not be deleted here. A null item, or
    // one without an interface, reads as an empty name.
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
    // Looks from both ends: the item must name a parent, and that parent must list it in turn. An
    // item that knows its parent but is left out of the parent's children gives false.
    return parent && parent->indexOfChild(found) >= 0;
}

bool TestControl::performAccessibleAction(QObject* item, const QString& action) {
    // This check also guards the next line: a non-empty action list means that both the interface
    // and its action interface exist, so they can be used there without a null test.
    if (!accessibleActions(item).contains(action)) return false;
    QAccessible::queryAccessibleInterface(item)->actionInterface()->doAction(action);
    return true;
}

void TestControl::requestActivation() { AppRoot::create(nullptr, nullptr)->shell()->requestActivation(); }

void TestControl::settle() { current->loop().runUntilIdle(); }

void TestControl::advance(double seconds) { current->loop().advance(seconds); }

// Signals even when the text is unchanged, so a test that waits for answerChanged also notices a
// second answer equal to the first.
void TestControl::setAnswer(QString answer) {
    answer_ = std::move(answer);
    emit answerChanged();
}

void TestControl::askAlert(const QString& title, const QString& message, const QStringList& buttons) {
    Prompt prompt{.kind = Prompt::Kind::alert, .title = title.toStdString(), .message = message.toStdString()};
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        // The first test wins, so a single button is primary and not cancel. Three buttons become
        // primary, normal, cancel.
        const PromptButton::Role role = index == 0                    ? PromptButton::Role::primary
                                        : index == buttons.size() - 1 ? PromptButton::Role::cancel
                                                                      : PromptButton::Role::normal;
        prompt.buttons.push_back({buttons[index].toStdString(), role});
    }
    // Cleared before the task is spawned, because the task may already answer during settle() and
    // a later reset would wipe that answer.
    setAnswer(QString());
    // The largest size_t can't be the index of a real button, so it tells an unanswered question
    // from one answered with button 0.
    constexpr std::size_t fallback = std::numeric_limits<std::size_t>::max();
    // The task can still be waiting after this method has returned, so it holds the prompt by
    // value. It also holds this, which is why TestApp ends these tasks before its TestControl
    // goes.
    current->asking->spawn([this, prompt = std::move(prompt)]() -> Task<void> {
        const std::size_t chosen = co_await current->prompts().ask(Question<std::size_t>(prompt, fallback));
        setAnswer(chosen == fallback ? QStringLiteral("fallback") : QString::number(chosen));
    });
    settle();
}

void TestControl::askChoice(const QString& title, const QStringList& toggles, const QStringList& buttons) {
    Prompt prompt{.kind = Prompt::Kind::alert, .title = title.toStdString()};
    // Unlike in askAlert, the position of a button gives it no role: they are all normal, and none
    // is marked as cancel.
    for (const QString& label : buttons) prompt.buttons.push_back({label.toStdString(), PromptButton::Role::normal});
    for (const QString& label : toggles) prompt.toggles.push_back({label.toStdString(), true});
    setAnswer(QString());
    current->asking->spawn([this, prompt = std::move(prompt)]() -> Task<void> {
        // An unanswered question reads "99:", with no boxes after the colon. Button 1 with the
        // first of two boxes on and the second off reads "1:10".
        const PromptChoice unanswered{.button = 99, .toggles = {}};
        const PromptChoice chosen = co_await current->prompts().ask(Question<PromptChoice>(prompt, unanswered));
        QString boxes;
        for (const bool on : chosen.toggles) boxes += on ? QLatin1Char('1') : QLatin1Char('0');
        setAnswer(QString::number(chosen.button) + QLatin1Char(':') + boxes);
    });
    settle();
}

void TestControl::askPanel(const QString& kind, const QString& title, const QString& directory,
                           const QString& suggestedName, const QStringList& nameFilters) {
    FilePanelRequest request{.title = title.toStdString(),
                             .directory = directory.toStdString(),
                             .suggestedName = suggestedName.toStdString()};
    for (const QString& filter : nameFilters) request.nameFilters.push_back(filter.toStdString());
    // A kind that matches none of these four, such as "openFile", leaves the request at its
    // default kind.
    if (kind == QLatin1String("saveFile")) request.kind = FilePanelRequest::Kind::saveFile;
    if (kind == QLatin1String("chooseFolder")) request.kind = FilePanelRequest::Kind::chooseFolder;
    if (kind == QLatin1String("openFiles")) request.kind = FilePanelRequest::Kind::openFiles;
    if (kind == QLatin1String("openItems")) request.kind = FilePanelRequest::Kind::openItems;
    setAnswer(QString());
    current->asking->spawn([this, request = std::move(request)]() -> Task<void> {
        const std::vector<std::filesystem::path> chosen = co_await current->panels.chooseFiles(request);
        QStringList paths;
        for (const std::filesystem::path& path : chosen) paths.push_back(QString::fromStdString(path.string()));
        // An empty result becomes "fallback", since an empty answer already means that the
        // question is still open. A single path stands without a separator.
        setAnswer(chosen.empty() ? QStringLiteral("fallback") : paths.join(QLatin1Char('|')));
    });
    settle();
}

QString TestControl::folderWith(const QString& name, const QStringList& entries) {
    const QDir folder(QString::fromStdString((current->home.path() / name.toStdString()).string()));
    // Creates the folder itself, along with any missing parents; the entries below are relative to
    // it.
    folder.mkpath(QStringLiteral("."));
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            folder.mkpath(entry);
        } else {
            // The unnamed stream creates the file, or empties an existing one, and closes it at
            // the end of the statement. It makes no folders, so "sub/" has to come before
            // "sub/a.txt" in the list.
            std::ofstream(folder.filePath(entry).toStdString());
        }
    }
    return folder.path();
}

bool TestControl::renameIn(const QString& folder, const QString& from, const QString& to) {
    return QDir(folder).rename(from, to);
}

bool TestControl::finishBackup() {
    // An idle controller meets this condition at once, so the backup must have begun before the
    // call for the wait to mean anything.
    return current->loop().runUntil([] { return !current->backup->activity().get(); }, 30);
}

void TestControl::useUpdater(const QString& which) {
    current->useUpdater(which);
    settle();
}

void TestControl::finishUpdateCheck() {
    // The time comes from the virtual clock. Unless useUpdater("on") was called before, there is
    // no framework to tell and the call only settles the loop.
    if (current->onFramework) current->onFramework->last.set(current->loop().clock().now());
    settle();
}

void TestControl::recordUsage() {
    current->model().usageCounter->record(
        UsageMetricEvent{.kind = UsageMetricEvent::Kind::notesFinished, .engine = "local"});
    settle();
}

bool TestControl::waitForUsage(int count) {
    // Counts from the start of the app, not from this call: after one delivery, waiting for the
    // next takes a count of 2.
    return current->loop().runUntil([count] { return requestsTo(*current->layers.http, usageEndpoint) >= count; }, 30);
}

void TestControl::selectNoMeeting() {
    current->store().select(std::nullopt);
    settle();
}

void TestControl::restartOnboarding() {
    current->library().onboarding.send({OnboardingFlow::Event::Kind::restart});
    settle();
}

void TestControl::setDemoAudioLost(bool lost) { current->loseDemoAudio(lost); }

void TestControl::failLibraryWrites(bool failing) {
    FaultInjectingFileSystem& files = current->layers.files;
    if (failing) {
        // Fails opens from the first one on, until the faults are cleared.
        files.failFrom(FileOperation::open, 1, EACCES);
    } else {
        // Clears the faults of the whole file system, including those that loseDemoAudio set;
        // loseDemoAudio(false) likewise ends this failure. A test that needs both has to set the
        // other one again.
        files.clearFaults();
    }
}

void TestControl::removeAllMeetings() {
    MeetingStore& store = current->store();
    // The list is held by value: each removal publishes a new one.
    const MeetingList all = store.meetings().get();
    for (const Meeting& meeting : all) (void)store.remove(meeting.id);
    settle();
}

void TestControl::storeAudioCheck(bool passed) {
    std::optional<AudioCheckReceipt> receipt;
    if (passed) {
        receipt =
            AudioCheckReceipt{.checkedAt = current->loop().clock().now(), .microphoneLevel = 0.4, .systemLevel = 0.3};
    }
    // Set in both cases: after a failed check the empty value replaces the receipt of an earlier
    // pass.
    current->model().audioCheckReceipt.set(std::move(receipt));
    settle();
}

QString TestControl::placePartialWriterModel(int bytes) {
    LocalAIEngines& engines = current->services().engines();
    const std::vector<ModelRecommendations::Engine> writers = engines.recommendations().embeddedWriters();
    // Without a first writer that has a model file there is nothing to place, so the test run is
    // aborted here.
    if (writers.empty() || !writers.front().gguf) qFatal("TestControl: no built-in writer model in the table");
    // The path is asked of the app's own model store, so that the app finds the file under the
    // name it looks for.
    const std::filesystem::path part = engines.modelStore().partialFile(*writers.front().gguf);
    std::filesystem::create_directories(part.parent_path());
    // Writes that many letters "x" over whatever the file held. The count must not be negative:
    // the cast would turn -1 into an enormous size.
    std::ofstream(part, std::ios::binary) << std::string(static_cast<std::size_t>(bytes), 'x');
    return QString::fromStdString(engines.builtInWriterName(writers.front().id));
}

void TestControl::endPrivateSetup(bool failed) {
    using Phase = PrivateAISetupRunner::Phase;
    Phase ended{.kind = Phase::Case::ready};
    if (failed) ended = {.kind = Phase::Case::failed, .text = "Nolt couldn't connect to the server."};
    current->services().aiSetup().runner()->phase.set(std::move(ended));
    settle();
}

void TestControl::setCalendarConnected(bool connected) {
    // Left as it is when not connected, so publishing it below also removes the events and the
    // problem of an earlier connected state.
    CalendarOverview calendar;
    if (connected) {
        const Timestamp now = current->loop().clock().now();
        calendar = CalendarOverview{.hasAccounts = true, .hasRefreshed = true, .hasSelectedCalendars = true};
        // Filed under "work", the account that the events below name as theirs.
        calendar.problems["work"] = "The calendar could not be reached.";
        for (int index = 0; index < 7; ++index) {
            // Times are in seconds from the virtual now. Event 0 began 300 s ago and ends in 1500
            // s, so it is under way; event 2 starts in 7200 s and ends in 9000 s, half an hour
            // later like the others.
            CalendarEvent event{.id = "event-" + std::to_string(index),
                                .provider = CalendarProviderKind::google,
                                .accountID = "work",
                                .calendarID = "primary",
                                .title = index == 0 ? "Launch review" : "Customer call " + std::to_string(index),
                                .start = now + (index == 0 ? -300.0 : 3600.0 * index),
                                .end = now + (index == 0 ? 1500.0 : 3600.0 * index + 1800)};
            if (index == 0)
                event.conference =
                    ConferenceLink{.url = "https://zoom.example/j/1", .kind = ConferenceLink::Kind::zoom};
            calendar.upcoming.push_back(std::move(event));
        }
    }
    current->services().calendar().overview.set(std::move(calendar));
    settle();
}

void TestControl::prepareFor(const QString& title) {
    // After the library's meetings, which are later than the virtual clock's start.
    const Timestamp start(800'000'000.0 + 7 * 86'400.0);
    // The start works out at 800,604,800, well after the newest seeded meeting at 800,000,300. The
    // id is built from the title, so calling this twice with one title gives the same event id.
    current->services().links().preparationEvent.set(CalendarEvent{.id = "prep-" + title.toStdString(),
                                                                   .provider = CalendarProviderKind::google,
                                                                   .accountID = "work",
                                                                   .calendarID = "primary",
                                                                   .title = title.toStdString(),
                                                                   .start = start,
                                                                   .end = start + 1800.0});
    settle();
}

int TestControl::loseRecordings(const QString& meetingID) {
    const MeetingStore& store = current->store();
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    // An id that doesn't parse and one that the store doesn't know end the same way, with 0.
    const Meeting* meeting = id ? store.meeting(*id) : nullptr;
    if (!meeting) return 0;
    int lost = 0;
    for (const AudioArtifact& artifact : meeting->audio) {
        const std::optional<std::filesystem::path> file = store.repository().audioURL(*meeting, artifact);
        std::error_code error;
        // With an error code, remove returns false for a missing file instead of throwing, so only
        // files that really went are counted and a second call gives 0. The meeting's own list of
        // recordings stays as it was.
        if (file && std::filesystem::remove(*file, error)) ++lost;
    }
    return lost;
}

void TestControl::stopAsking() {
    current->asking->stopAll();
    settle();
}

TestApp::TestApp() : composition_(seededAndBuilt()), panels(composition_->prompts()) {
    if (!composition_ || !composition_->services()) qFatal("TestApp: the app did not open its library");
    // The steps below need the loaded list: before that, the seeded meetings would be absent from
    // the known ids and would later count as added.
    if (!layers.loop.runUntil([this] { return !store().loading().get(); }, 30))
        qFatal("TestApp: the library did not load");
    fileDesignSync();
    layers.http->answer(usageEndpoint, 204);
    asking = std::make_unique<TaskScope>(layers.loop);
    // What the tests count of the app's own doing.
    std::set<UUID> known;
    // The seeded meetings go in first so that they don't count as new. The observer keeps its own
    // copy of the set and adds to it; an id it has seen before is not counted again, however often
    // the list is published.
    for (const Meeting& meeting : store().meetings().get()) known.insert(meeting.id);
    subscriptions_ += store().meetings().observe([this, known]() mutable {
        for (const Meeting& meeting : store().meetings().get()) {
            if (known.insert(meeting.id).second) ++meetingsAdded;
        }
    });
    subscriptions_ += prompts().current().observe([this] {
        const std::shared_ptr<PendingQuestion>& shown = prompts().current().get();
        // Recognized by the alert's exact title, so a change of that wording in the app has to be
        // made here too.
        if (shown && shown->prompt().title == "Updates are off") ++updatesOffAlerts;
    });
    subscriptions_ += model().alert.observe([this] {
        // The observer also runs when the alert is cleared; the test for a value leaves that out.
        if (model().alert.get()) ++alerts;
    });

    // Inside the home but outside its data folder, so it is deleted with the home and stays apart
    // from the library the app opened.
    scratch = home.path() / "backups";
    const std::filesystem::path library = scratch / "Nolt";
    std::vector<Meeting> three;
    for (int index = 0; index < 3; ++index) {
        Meeting meeting{Timestamp(index)};
        meeting.title = "Meeting " + std::to_string(index + 1);
        const std::filesystem::path folder = library / "meetings" / meeting.id.text();
        (void)layers.posix.createFolder(folder, 0755);
        (void)layers.posix.replaceAtomically(folder / "meeting.json", DocumentCoding::encoded(meeting).value_or("{}"));
        three.push_back(std::move(meeting));
    }
    meetings.set(MeetingList::of(std::move(three)));
    // Runs on layers.posix and not on layers.files, where TestControl sets its faults, so those
    // don't reach backups. The runner and the controller below are given the same
    // libraryOperation.
    backupRunner = std::make_unique<LibraryBackupRunner>(
        layers.loop, layers.posix, refusingTrash, LibraryBackupRunner::Store{library, libraryOperation, backupSaves},
        std::vector<LibraryWriter*>{}, "1.0", std::nullopt);
    backupPanels.chosen = scratch / "Backup";
    // Nothing here creates this folder, so a restore is asked of a place that doesn't exist.
    backupPanels.chosenFolder = scratch / "Missing";
    // Taken once, as 3; later changes to meetings don't update it.
    backupLibrary.meetings = static_cast<std::int64_t>(meetings.get().size());
    // The desktop, the app's life cycle and the panels are fakes, but the questions go to the
    // app's own prompt center, where the views show them and a test can answer them.
    backup =
        std::make_unique<LibraryBackupController>(layers.loop, layers.posix, *backupRunner, library, libraryOperation,
                                                  LibraryBackupController::Services{.library = backupLibrary,
                                                                                    .desktop = backupDesktop,
                                                                                    .app = backupApp,
                                                                                    .questions = prompts(),
                                                                                    .panels = backupPanels});
    backupFacade_ = std::make_unique<LibraryBackupFacade>(*backup, meetings, recording);

    // The app's root, with the backup views' face added.
    const AppRoot& built = *AppRoot::create(nullptr, nullptr);
    // Kept so that useUpdater("off") and the destructor can put the app's own update face back.
    updates_ = built.updates();
    // A copy of the built app's faces in which just the backup one is replaced, so views reach the
    // same settings, shell and library objects as before.
    AppRoot::Facades facades = built.facades();
    facades.libraryBackup = backupFacade_.get();
    root_ = std::make_unique<AppRoot>(facades);
    control_ = std::make_unique<TestControl>();
    AppRoot::setInstance(root_.get());
    current = this;
    control = control_.get();
}

TestApp* TestApp::running() { return current; }

// Dereferenced without a check because the constructor aborts when the app has no services.
AppServices& TestApp::services() const { return *composition_->services(); }
MeetingStore& TestApp::store() const { return services().store(); }
AppModel& TestApp::model() const { return services().model(); }
LibraryWindow& TestApp::library() const { return composition_->windowParts()->library(); }
MainWindowState& TestApp::window() const { return library().window.state(); }
PromptCenter& TestApp::prompts() const { return composition_->prompts(); }

void TestApp::loseDemoAudio(bool lost) {
    FaultInjectingFileSystem& files = layers.files;
    if (!lost) {
        files.clearFaults();
        return;
    }
    // Each place the app looks for it, in turn.
    const std::filesystem::path& program = services().programFolder();
    // The search runs through the file system that is being made to fail. Each hit is blocked, so
    // the next search moves on to the next place, and the loop ends when nothing is found: two
    // copies take two rounds.
    while (const std::optional<std::filesystem::path> found = DemoMeeting::bundledAudio(files, program))
        files.failOn(*found);
}

void TestApp::useUpdater(const QString& which) {
    const bool fixedCopy = which == QLatin1String("onFixedCopy");
    // References to the owning members, so that one piece of code makes and keeps either of the
    // two wrappers.
    std::unique_ptr<AppUpdater>& made = fixedCopy ? fixedCopyUpdater : onUpdater;
    std::unique_ptr<UpdateSettingsFacade>& facade = fixedCopy ? fixedCopyUpdates_ : onUpdates_;
    // Made on first use and then kept: switching away and back finds the same updater, with its
    // check count and last check time.
    if ((fixedCopy || which == QLatin1String("on")) && !made) {
        auto framework = std::make_unique<ScriptedUpdateFramework>();
        framework->installs = !fixedCopy;
        framework->downloads = fixedCopy;
        // Taken before the framework is moved into the updater. It stays valid because onUpdater
        // is made once and kept until TestApp goes.
        if (!fixedCopy) onFramework = framework.get();
        made = std::make_unique<AppUpdater>(
            AppUpdater::Services{layers.loop, layers.defaults, prompts(), nullptr, "updates.example.com"},
            UpdateAvailability::on(), std::move(framework));
        facade = std::make_unique<UpdateSettingsFacade>(*made, layers.loop.clock(), QStringLiteral("1.4"),
                                                        QStringLiteral("52"), QStringLiteral("en_US"));
    }
    // The settings get a plain pointer while the members here keep ownership. Any name other than
    // the three known ones, misspelt ones included, gives no wrapper, like "none".
    root_->settings()->setUpdates(fixedCopy || which == QLatin1String("on") ? facade.get()
                                  : which == QLatin1String("off")           ? updates_
                                                                            : nullptr);
}

// The composition over the fakes, after the library it opens has been written: four meetings
// of the person's own, newest first, two tagged "budget", and the first run done (its own tests
// restart it).
std::unique_ptr<AppComposition> TestApp::seededAndBuilt() {
    // Runs while the members are still being initialized, before composition_ has a value, so it
    // may use home and layers but not store() or the other accessors that go through the
    // composition.
    const std::filesystem::path root = home.library();
    const MeetingFileWriter writer(root);
    const auto write = [&](const char* title, double created, std::vector<std::string> tags) {
        Meeting meeting{Timestamp(created)};
        meeting.title = title;
        meeting.state = Meeting::State::ready;
        meeting.setTags(std::move(tags));
        writer.write(meeting);
        return meeting.id;
    };
    write("Budget review", 800'000'300, {"budget"});
    // The one id that is kept, since fileDesignSync needs it once the store is open.
    designSync_ = write("Design sync", 800'000'200, {"design"});
    write("Hiring debrief", 800'000'100, {"hiring", "budget"});
    write("Quarterly planning", 800'000'000, {});
    std::filesystem::create_directories(root / "local");
    std::ofstream(root / "local" / OnboardingController::fileName) << R"({"stage":"done"})";
    // The English speech model is here already, whichever size this computer is given, and hears
    // the words a passage's retry expects.
    std::filesystem::create_directories(root / LocalModelStore::kFolderName);
    for (const char* model : {"ggml-base.en.bin", "ggml-small.en.bin", "ggml-medium.en.bin"}) {
        std::ofstream(root / LocalModelStore::kFolderName / model) << "model";
    }
    layers.heardSpeech = "We agreed to ship.";
    // Set before the app is built, so that the address is already there when it starts.
    layers.defaults.set(UsageMetrics::serverKey, std::string(usageServer));
    return AppComposition::build(layers.platform(), LaunchRequest{}, 0);
}

// "Design sync" goes into the folder "Design".
void TestApp::fileDesignSync() {
    // Needs the opened store, so it can't be part of the seeding. If the folder can't be made, the
    // meeting stays unfiled and the set-up goes on.
    if (const std::optional<MeetingFolder> design = store().createFolder("Design")) {
        store().moveMeeting(designSync_, design->id);
    }
}

TestApp::~TestApp() {
    // First, because the asking tasks hold pointers to TestControl and use the current app. After
    // this body the members go in reverse order of declaration, so the observers end before the
    // composition they watch, and the home goes last.
    asking.reset();
    // The scripted update faces go before the app's Settings window.
    root_->settings()->setUpdates(updates_);
    // Clears the shared instance while root_ still exists, so that it doesn't point at a destroyed
    // root. Views must be gone by now.
    AppRoot::setInstance(nullptr);
    current = nullptr;
    control = nullptr;
}

}  // namespace nolt::test

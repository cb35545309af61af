#include "support/app/qt/TestApp.h"

#include <QDir>
#include <QJSEngine>

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "app/shell/qt/ShellFacade.h"
#include "app/store/LibraryBackupController.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "core/files/Trash.h"
#include "core/storage/DocumentCoding.h"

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
    qWarning("TestControl.count: nothing is counted as %s", qPrintable(what));
    return -1;
}

QString TestControl::artifactPath(const QString& name) const {
    const QString folder = QStringLiteral(NOLT_BINARY_DIR "/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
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

void TestControl::stopAsking() {
    current->asking->stopAll();
    settle();
}

TestApp::TestApp() {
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
    libraryWindow = std::make_unique<TestLibraryWindow>(loop, prompts, panels, scratch);
    root_ = std::make_unique<AppRoot>(AppRoot::Facades{.prompts = promptsFacade_.get(),
                                                       .shell = shell_.get(),
                                                       .libraryBackup = backupFacade_.get(),
                                                       .library = &libraryWindow->window->library,
                                                       .home = &libraryWindow->window->home});
    control_ = std::make_unique<TestControl>();
    AppRoot::setInstance(root_.get());
    current = this;
    control = control_.get();
}

TestApp::~TestApp() {
    asking.reset();
    AppRoot::setInstance(nullptr);
    root_.reset();
    libraryWindow.reset();
    backupFacade_.reset();
    backup.reset();
    backupRunner.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    AppRoot::setInstance(nullptr);
    current = nullptr;
    control = nullptr;
}

}  // namespace nolt::test

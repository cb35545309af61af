/*
 * Runs the backup and restore commands as coroutines: each checks that the library is free, awaits
 * the person's choices, hands the work to the runner, awaits its result and tells the outcome.
 * `activity_` is filled by `start` and emptied once the runner has answered; in between, progress
 * reports and `cancel` change it. The busy state is checked here before the first panel and again
 * by the runner before the work, because the app goes on running while a panel or question is
 * open.
 */
#include "app/store/LibraryBackupController.h"

#include "app/base/AppLifecycle.h"
#include "app/base/FilePanelRequest.h"
#include "core/async/Question.h"
#include "core/files/FileSystem.h"
#include "core/text/Locales.h"
#include "core/text/TimeZone.h"
#include "platform/desktop/Desktop.h"

namespace nolt {
namespace {

using Operation = LibraryActivity::Operation;

// Roles follow position: the first label is primary, the last of several is cancel and those
// between are normal. A lone "OK" is index 0 and therefore primary, not cancel. The commands
// compare the answer with a label's index, so reordering labels changes what an answer means.
Prompt alert(std::string title, std::string message, std::vector<std::string> labels) {
    Prompt prompt{.kind = Prompt::Kind::alert, .title = std::move(title), .message = std::move(message)};
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const bool last = index + 1 == labels.size();
        const PromptButton::Role role = index == 0 ? PromptButton::Role::primary
                                        : last     ? PromptButton::Role::cancel
                                                   : PromptButton::Role::normal;
        prompt.buttons.push_back({std::move(labels[index]), role});
    }
    return prompt;
}

// Both open where the last backup was saved or restored from, the first time in Documents.
FilePanelRequest backupPanel(Timestamp now) {
    return {.kind = FilePanelRequest::Kind::saveFile,
            .title = "Back Up Library",
            .message = std::string(LibraryBackupTexts::backupPanelMessage) + LibraryBackupTexts::keysNote,
            .acceptLabel = "Back Up",
            .suggestedName = LibraryBackup::defaultName(now, TimeZone::current()),
            .purpose = "libraryBackup"};
}

FilePanelRequest restorePanel() {
    return {.kind = FilePanelRequest::Kind::chooseFolder,
            .title = "Restore from Backup",
            .message = "Choose a \u201CNolt Backup\u201D folder.",
            .acceptLabel = "Choose Backup",
            .purpose = "libraryBackup"};
}

Prompt failureAlert(LibraryBackupTexts::RestoreFailure failure) {
    std::vector<std::string> buttons{"OK"};
    // Answer 0 means "Show Previous Library" only in this case; with "OK" alone it means OK. That
    // is why `restore` tests `previousLibrary` as well as the answer before it reveals anything.
    if (failure.previousLibrary) buttons = {"Show Previous Library", "OK"};
    return alert(std::move(failure.title), std::move(failure.message), std::move(buttons));
}

// The code logged is the numeric value of the kind, so renumbering the kinds changes what logged
// codes mean. The error's description is left out of the log fields.
DiagnosticFields errorFields(const LibraryBackupError& error) {
    return {{DiagnosticField::errorDomain, DiagnosticValue::token("LibraryBackupError")},
            {DiagnosticField::errorCode, DiagnosticValue::integer(static_cast<std::int64_t>(error.kind))}};
}

}  // namespace

// The status is loaded from `root_`, since the parameter `root` has been moved from by then; this
// relies on `root_` being declared before `status_`. `scope_` is declared last and so destroyed
// first, while the members its tasks use still exist.
LibraryBackupController::LibraryBackupController(MainLoop& loop, FileSystem& files, LibraryBackupRunner& runner,
                                                 Path root, const Published<std::optional<Operation>>& libraryOperation,
                                                 Services services, DiagnosticLog& log)
    : files_(files), runner_(runner), root_(std::move(root)), libraryOperation_(libraryOperation), services_(services),
      log_(log), status_(LibraryBackupStatus::load(files, root_)), scope_(loop) {}

// A progress callback may have locked `self_` already and so keep the shared pointer alive; the
// null tells it that the controller is gone.
LibraryBackupController::~LibraryBackupController() { *self_ = nullptr; }

void LibraryBackupController::chooseAndBackUp() { scope_.spawn(backUp()); }
void LibraryBackupController::chooseAndRestore() { scope_.spawn(restore()); }

// The token is what the running work polls, while `cancelling` only changes what is shown. With no
// command running, both parts do nothing.
void LibraryBackupController::cancel() {
    if (cancellation_) cancellation_->cancel();
    if (std::optional<Activity> running = activity_.get()) {
        running->cancelling = true;
        activity_.set(std::move(running));
    }
}

// A backup or restore under way is tested first, through this controller's own activity or the
// published library operation. Only when neither is present is the rest of the app's activity
// asked for a reason.
std::optional<std::string> LibraryBackupController::refusal(Operation operation) const {
    if (activity_.get() || libraryOperation_.get()) return "A backup or restore is already running.";
    return services_.library.activity().refusal(operation);
}

Task<std::size_t> LibraryBackupController::tell(std::string title, std::string message) {
    return services_.questions.ask(alert(std::move(title), std::move(message), {"OK"}));
}

// Each command gets a fresh token, so an earlier cancel cannot stop a later command. This has to
// run before the runner is called, because the runner's job reads the token without testing it for
// null.
void LibraryBackupController::start(std::string title) {
    cancellation_ = std::make_shared<LibraryBackupRunner::Cancellation>();
    activity_.set(Activity{UUID::random(), std::move(title), std::nullopt, false});
}

void LibraryBackupController::finish() {
    activity_.set(std::nullopt);
    cancellation_.reset();
}

// The callback holds only a weak pointer, so a queued report does not keep anything of the
// controller alive. It changes a copy of the activity and sets it back whole, which leaves the id,
// the title and a pending `cancelling` as they were.
LibraryBackupRunner::Progress LibraryBackupController::progressUpdate() {
    return [self = std::weak_ptr(self_)](const LibraryBackupProgress& progress) {
        const std::shared_ptr<LibraryBackupController*> alive = self.lock();
        if (!alive || !*alive) return;
        LibraryBackupController& controller = **alive;
        std::optional<Activity> running = controller.activity_.get();
        // A report that arrives after the command ended is dropped.
        if (!running) return;
        running->progress = progress;
        controller.activity_.set(std::move(running));
    };
}

void LibraryBackupController::logFailure(ConstantText event, const LibraryBackupError& error) {
    log_.log(DiagnosticCategory::storage, event, DiagnosticLevel::error, errorFields(error));
}

Task<void> LibraryBackupController::backUp() {
    if (std::optional<std::string> refused = refusal(Operation::backup)) {
        Task<std::size_t> told = tell("Can't back up now", std::move(*refused));
        co_await std::move(told);
        co_return;
    }
    const FilePanelRequest request = backupPanel(scope_.loop().clock().now());
    const std::optional<Path> destination = co_await services_.panels.choose(request);
    // Leaving here needs no clean-up: `start` has not run, so there is neither an activity nor a
    // token yet.
    if (!destination) co_return;
    start(LibraryBackupTexts::backingUpTitle);
    // Read anew, since a recording or an import may have begun while the panel was open; the
    // runner refuses on this value.
    const LibraryActivity busy = services_.library.activity();
    LibraryBackup::Result<LibraryBackupManifest> made =
        co_await runner_.backUpInBackground(*destination, busy, cancellation_, progressUpdate());
    // Emptied before any outcome alert is awaited, so the progress display does not stay up while
    // the alert waits for an answer.
    activity_.set(std::nullopt);
    if (made) {
        // Read back from the library folder, where the runner has recorded the backup, so what is
        // published is what was really saved there.
        status_.set(LibraryBackupStatus::load(files_, root_));
        log_.log(DiagnosticCategory::storage, "backup.finished", DiagnosticLevel::info,
                 {{DiagnosticField::meetings, DiagnosticValue::integer(made->meetingCount)},
                  {DiagnosticField::bytes, DiagnosticValue::bytes(made->totalBytes)}});
        LibraryBackupTexts::Alert done = LibraryBackupTexts::backupDone(*made, *destination);
        Prompt question = alert(std::move(done.title), std::move(done.message), {"Show in Files", "Done"});
        const std::size_t chosen = co_await services_.questions.ask(std::move(question));
        if (chosen == 0) services_.desktop.reveal(*destination);
    } else if (made.error().kind == LibraryBackupError::Kind::cancelled) {
        log_.log(DiagnosticCategory::storage, "backup.cancelled");
        Task<std::size_t> told = tell("Backup cancelled", "Nothing was saved. Your library is unchanged.");
        co_await std::move(told);
    } else {
        // Every other error ends here, including a busy refusal from the runner when something
        // began after the first check.
        logFailure("backup.failed", made.error());
        Task<std::size_t> told = tell("Backup failed", made.error().description() +
                                                           "\n\nNo incomplete backup was left behind, and your "
                                                           "library is unchanged.");
        co_await std::move(told);
    }
    finish();
}

Task<void> LibraryBackupController::restore() {
    if (std::optional<std::string> refused = refusal(Operation::restore)) {
        Task<std::size_t> told = tell("Can't restore now", std::move(*refused));
        co_await std::move(told);
        co_return;
    }
    const FilePanelRequest request = restorePanel();
    const std::optional<Path> backup = co_await services_.panels.choose(request);
    if (!backup) co_return;
    // Read before the confirmation, so a backup without a readable manifest is turned down before
    // anything is touched, and the question can be worded from the manifest.
    LibraryBackup::Result<LibraryBackupManifest> manifest = LibraryBackup::readManifest(files_, *backup);
    if (!manifest) {
        Task<std::size_t> told = tell("Can't restore this backup", manifest.error().description());
        co_await std::move(told);
        co_return;
    }
    const std::int64_t current = services_.library.meetingCount();
    LibraryBackupTexts::Alert question =
        LibraryBackupTexts::confirmRestore(*manifest, current, root_, Locales::forDates());
    Prompt confirmation = alert(std::move(question.title), std::move(question.message), {"Restore", "Cancel"});
    const std::size_t confirmed = co_await services_.questions.ask(std::move(confirmation));
    // Only index 0, "Restore", goes on; any other answer leaves before `start`, with the library
    // untouched.
    if (confirmed != 0) co_return;
    start(LibraryBackupTexts::restoringTitle);
    const LibraryActivity busy = services_.library.activity();
    LibraryBackup::Result<LibraryBackup::RestoreResult> restored =
        co_await runner_.restoreInBackground(*backup, busy, cancellation_, progressUpdate());
    activity_.set(std::nullopt);
    if (restored) {
        log_.log(DiagnosticCategory::storage, "restore.finished", DiagnosticLevel::info,
                 {{DiagnosticField::meetings, DiagnosticValue::integer(restored->manifest.meetingCount)}});
        LibraryBackupTexts::Alert done = LibraryBackupTexts::restoreDone(*restored);
        Prompt question =
            alert(std::move(done.title), std::move(done.message), {"Restart Nolt", "Show Previous Library"});
        const std::size_t chosen = co_await services_.questions.ask(std::move(question));
        // Called only after the person has answered, so the record of the completed restore is
        // still on disk if the app ends while the alert is open.
        runner_.restoreTold();
        // The safety copy has to be revealed before the relaunch, which quits this instance.
        if (chosen == 1) services_.desktop.reveal(restored->safetyCopy);
        // Whichever button: the restored library is loaded by a fresh start.
        services_.app.relaunch();
    } else if (restored.error().kind == LibraryBackupError::Kind::cancelled) {
        log_.log(DiagnosticCategory::storage, "restore.cancelled");
        Task<std::size_t> told = tell("Restore cancelled", "Your current library is unchanged.");
        co_await std::move(told);
    } else {
        logFailure("restore.failed", restored.error());
        LibraryBackupTexts::RestoreFailure failure = LibraryBackupTexts::restoreFailure(restored.error());
        Prompt question = failureAlert(failure);
        const std::size_t chosen = co_await services_.questions.ask(std::move(question));
        if (failure.previousLibrary && chosen == 0) services_.desktop.reveal(*failure.previousLibrary);
    }
    finish();
}

}  // namespace nolt

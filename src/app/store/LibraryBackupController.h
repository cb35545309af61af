// Carries "Back Up Library…" and "Restore from Backup…" from the menu or the settings row to
// the end: refuses while the library is busy, asks for the folder, confirms a restore, shows
// progress with a cancel button (through `activity`), runs the work through the backup runner,
// logs the outcome, reports it in an alert and, after a successful restore, restarts the app.
//
// Threads: the main thread (the loop's). Alerts and panels are questions to the person that
// the commands' tasks await; nothing blocks.
#pragma once

#include "app/base/Published.h"
#include "app/store/LibraryActivity.h"
#include "app/store/LibraryBackupContext.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/LibraryBackupTexts.h"
#include "app/base/AlertQuestions.h"
#include "app/base/FileQuestions.h"
#include "core/async/MainLoop.h"
#include "core/async/Prompt.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/UUID.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/retention/LibraryBackupStatus.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace nolt {

class AppLifecycle;
class Desktop;
class FilePanels;

class LibraryBackupController {
public:
    using Path = std::filesystem::path;

    // The running command, for the progress sheet.
    struct Activity {
        UUID id;
        std::string title;
        // None until the first report.
        std::optional<LibraryBackupProgress> progress;
        bool cancelling = false;
        bool operator==(const Activity&) const = default;
    };

    // What the controller reads of the app, where it shows a folder and how it restarts the
    // app after a restore.
    struct Services {
        const LibraryBackupContext& library;
        // Selects a folder in the file manager.
        Desktop& desktop;
        // Starts a new instance of the app and quits this one.
        AppLifecycle& app;
        // The person's answers: an alert's chosen button, and the folder or backup a panel gives
        // (nothing when cancelled). The prompt center and the file panels in the app.
        AlertQuestions& questions;
        FileQuestions& panels;
    };

    // Everything given must outlive the controller.
    LibraryBackupController(MainLoop& loop, FileSystem& files, LibraryBackupRunner& runner, Path root,
                            const Published<std::optional<LibraryActivity::Operation>>& libraryOperation,
                            Services services, DiagnosticLog& log = DiagnosticLog::shared());
    ~LibraryBackupController();
    LibraryBackupController(const LibraryBackupController&) = delete;
    LibraryBackupController& operator=(const LibraryBackupController&) = delete;

    // The commands; each returns at once and runs as a task.
    void chooseAndBackUp();
    void chooseAndRestore();
    // Asks the running command to stop at its next check; the sheet then reads "Cancelling…".
    void cancel();

    // Present exactly while a command's background work runs.
    const Published<std::optional<Activity>>& activity() const { return activity_; }
    // The last backup, read at creation and again after each successful backup.
    const Published<LibraryBackupStatus>& status() const { return status_; }
    // The menu items and buttons are enabled while no command runs.
    bool commandsEnabled() const { return !activity_.get(); }

private:
    std::optional<std::string> refusal(LibraryActivity::Operation operation) const;
    Task<void> backUp();
    Task<void> restore();
    Task<std::size_t> tell(std::string title, std::string message);
    void start(std::string title);
    void finish();
    LibraryBackupRunner::Progress progressUpdate();
    void logFailure(ConstantText event, const LibraryBackupError& error);

    FileSystem& files_;
    LibraryBackupRunner& runner_;
    Path root_;
    const Published<std::optional<LibraryActivity::Operation>>& libraryOperation_;
    Services services_;
    DiagnosticLog& log_;
    Published<std::optional<Activity>> activity_;
    Published<LibraryBackupStatus> status_;
    std::shared_ptr<LibraryBackupRunner::Cancellation> cancellation_;
    // Progress reports queued on the loop may arrive after the controller is gone.
    std::shared_ptr<LibraryBackupController*> self_ = std::make_shared<LibraryBackupController*>(this);
    TaskScope scope_;
};

}  // namespace nolt

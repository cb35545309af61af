// The library's backup and restore in the running app: the runner over the meeting store (its
// pending saves are held while a restore replaces the folder, and the store reloads after it),
// the controller that asks for the folder through the window's file panels, shows the result in
// the file manager and relaunches after a restore, and the facade of the Storage tab's row and
// the progress sheet. Main thread; everything in Needs must outlive it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/store/LibraryBackupContext.h"
#include "app/store/LibraryBackupController.h"
#include "app/store/LibrarySaves.h"
#include "app/store/LibraryWriter.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AppLifecycle;
class AppModel;
class Desktop;
class FileQuestions;
class FileSystem;
class ImportCenter;
class LibraryBackupFacade;
class LibraryBackupRunner;
class MainLoop;
class MeetingStore;
class PromptCenter;
class Trash;

class LibraryBackupParts final : private LibraryBackupContext, private LibrarySaves, private LibraryWriter {
public:
    struct Needs {
        MainLoop& loop;
        FileSystem& files;
        Trash& trash;
        MeetingStore& store;
        AppModel& model;
        ImportCenter& imports;
        PromptCenter& prompts;
        // Asks for the backup's file or the folder to restore (the window's file panels).
        FileQuestions& panels;
        // Shows a folder in the file manager.
        Desktop& desktop;
        // Starts the app again and quits this instance after a restore.
        AppLifecycle& app;
        // Written into each backup's manifest.
        std::optional<std::string> appVersion;
        std::optional<std::string> appBuild;
    };

    explicit LibraryBackupParts(Needs needs);
    ~LibraryBackupParts();
    LibraryBackupParts(const LibraryBackupParts&) = delete;
    LibraryBackupParts& operator=(const LibraryBackupParts&) = delete;

    LibraryBackupFacade& facade() { return *facade_; }

private:
    // What the commands read: the model's recording and processing, the imports, the store's
    // meetings.
    LibraryActivity activity() const override;
    std::int64_t meetingCount() const override;
    // The store's saves around the work; a reload holds the saves until it has read the folder.
    void flushPendingSaves() override;
    void reload() override;
    // The store's own saves are the library's writer here: held while a restore replaces the
    // folder, and let through again by the reload that follows (or at once after a failure).
    Task<void> stop() override;
    void resume() override;

    MeetingStore& store_;
    AppModel& model_;
    ImportCenter& imports_;
    // Whether a recording starts, runs or stops: the row then offers no suggestion.
    Published<bool> recording_{false};
    // A reload after a restore is on its way: the held saves wait for it, not for a resume.
    bool reloading_ = false;
    std::unique_ptr<LibraryBackupRunner> runner_;
    std::unique_ptr<LibraryBackupController> controller_;
    std::unique_ptr<LibraryBackupFacade> facade_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt

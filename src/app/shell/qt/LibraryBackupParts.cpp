/*
 * Builds the backup runner, controller and facade over one meeting store, and answers their
 * callbacks by passing itself as their context, saves and writer. stop holds the store's saves;
 * after that either reload reads the folder again or resume lets the saves through, and reloading_
 * decides between the two.
 */
#include "app/shell/qt/LibraryBackupParts.h"

#include "app/base/AppLifecycle.h"
#include "app/base/FileQuestions.h"
#include "app/importcenter/ImportCenter.h"
#include "app/pipeline/AppModel.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/MeetingStore.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

LibraryBackupParts::LibraryBackupParts(Needs needs)
    : store_(needs.store), model_(needs.model), imports_(needs.imports), tasks_(needs.loop) {
    MeetingStore& store = needs.store;
    AppModel& model = needs.model;
    MainLoop& loop = needs.loop;
    FileSystem& files = needs.files;
    // The order of construction matters: the controller takes a reference to the runner, and the
    // facade one to the controller.
    runner_ = std::make_unique<LibraryBackupRunner>(
        loop, files, needs.trash,
        LibraryBackupRunner::Store{.root = store.root(), .libraryOperation = store.libraryOperation(), .saves = *this},
        std::vector<LibraryWriter*>{this}, std::move(needs.appVersion), std::move(needs.appBuild));
    controller_ =
        std::make_unique<LibraryBackupController>(loop, files, *runner_, store.root(), store.libraryOperation(),
                                                  LibraryBackupController::Services{.library = *this,
                                                                                    .desktop = needs.desktop,
                                                                                    .app = needs.app,
                                                                                    .questions = needs.prompts,
                                                                                    .panels = needs.panels});
    auto follow = [this, &model] { recording_.set(model.activity().recordingBusy()); };
    model.observeActivity(subscriptions_, follow);
    facade_ = std::make_unique<LibraryBackupFacade>(*controller_, store.meetings(), recording_);
}

// Defined here because the unique_ptr members need the complete runner and facade types, which the
// header only declares.
LibraryBackupParts::~LibraryBackupParts() = default;

// Read afresh on each call. Recording here means busyForNewRecording(), not the recordingBusy()
// that the facade's row follows.
LibraryActivity LibraryBackupParts::activity() const {
    const AppActivity work = model_.activity();
    return LibraryActivity{.recording = work.busyForNewRecording(),
                           .processing = work.meetingAIWorkRuns(),
                           .importing = imports_.isBusy()};
}

void LibraryBackupParts::flushPendingSaves() { store_.flushPendingSaves(); }

void LibraryBackupParts::reload() {
    // Set before the task is spawned, so that a resume arriving before the read has finished
    // leaves the saves held.
    reloading_ = true;
    tasks_.spawn([this]() -> Task<void> {
        co_await store_.reload();
        reloading_ = false;
    });
}

Task<void> LibraryBackupParts::stop() {
    store_.holdSaves();
    co_return;
}

// Without a reload under way, as after a failed restore, this releases the held saves; during a
// reload, or when nothing is held, it does nothing.
void LibraryBackupParts::resume() {
    if (!reloading_ && store_.savesHeld()) store_.resumeSaves();
}

std::int64_t LibraryBackupParts::meetingCount() const {
    return static_cast<std::int64_t>(store_.meetings().get().size());
}

}  // namespace nolt

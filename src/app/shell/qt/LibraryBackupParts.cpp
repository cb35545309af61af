#include "app/shell/qt/LibraryBackupParts.h"

#include "app/base/AppLifecycle.h"
#include "app/base/FilePanels.h"
#include "app/importcenter/ImportCenter.h"
#include "app/pipeline/AppModel.h"
#include "app/store/LibraryBackupRunner.h"
#include "app/store/MeetingStore.h"
#include "app/store/qt/LibraryBackupFacade.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

LibraryBackupParts::LibraryBackupParts(Needs needs) : tasks_(needs.loop) {
    MeetingStore& store = needs.store;
    AppModel& model = needs.model;
    ImportCenter& imports = needs.imports;
    MainLoop& loop = needs.loop;
    FileSystem& files = needs.files;
    // The store's own saves are the library's writer here: held while a restore replaces the
    // folder, and let through again by the reload that follows (or at once after a failure).
    std::vector<LibraryBackupRunner::Writer> writers{{
        .stop = [&store]() -> Task<void> {
            store.holdSaves();
            co_return;
        },
        .resume = [this, &store] {
            if (!reloading_ && store.savesHeld()) store.resumeSaves();
        },
    }};
    runner_ = std::make_unique<LibraryBackupRunner>(
        loop, files, needs.trash,
        LibraryBackupRunner::Store{.root = store.root(),
                                   .libraryOperation = store.libraryOperation(),
                                   .flushPendingSaves = [&store] { store.flushPendingSaves(); },
                                   .reload =
                                       [this, &store] {
                                           reloading_ = true;
                                           tasks_.spawn([this, &store]() -> Task<void> {
                                               co_await store.reload();
                                               reloading_ = false;
                                           });
                                       }},
        std::move(writers), std::move(needs.appVersion), std::move(needs.appBuild));
    controller_ = std::make_unique<LibraryBackupController>(
        loop, files, *runner_, store.root(), store.libraryOperation(), needs.prompts,
        LibraryBackupController::Hooks{
            .ask = {},
            .choose = [&panels = needs.panels](FilePanelRequest request) { return panels.choose(std::move(request)); },
            .reveal = [&desktop = needs.desktop](const std::filesystem::path& folder) { desktop.reveal(folder); },
            .relaunch = [&app = needs.app] { app.relaunch(); },
            .libraryActivity =
                [&model, &imports] {
                    return LibraryActivity{.recording = model.capturing() || model.diagnosticRunning.get(),
                                           .processing = model.busyID.get().has_value(),
                                           .importing = imports.isBusy()};
                },
            .meetingCount = [&store] { return static_cast<std::int64_t>(store.meetings().get().size()); }});
    auto follow = [this, &model] {
        recording_.set(model.activeID.get() || model.startingID.get() || model.stoppingID.get());
    };
    for (auto* id : {&model.activeID, &model.startingID, &model.stoppingID}) subscriptions_ += id->observe(follow);
    facade_ = std::make_unique<LibraryBackupFacade>(*controller_, store.meetings(), recording_);
}

LibraryBackupParts::~LibraryBackupParts() = default;

}  // namespace nolt

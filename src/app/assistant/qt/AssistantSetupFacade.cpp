/*
 * Turns the setup model's state into the sheet's texts and sends the sheet's buttons to the model.
 * Almost all state lives in the model, the request service and the store, whose observables are
 * funnelled into one changed() signal. The exception is the index rebuild, which runs as a task
 * here and keeps its progress text in rebuildState_, so that code must emit changed() itself.
 */
#include "app/assistant/qt/AssistantSetupFacade.h"

#include "app/assistant/AssistantRequestService.h"
#include "app/assistant/AssistantSetupModel.h"
#include "app/store/LibrarySearchService.h"
#include "app/store/MeetingStore.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

// Each observable read by a getter with NOTIFY changed needs its subscription here, or its text
// goes stale on screen. The last two serve headerText() and materialsText(), which read the
// request service and the store instead of the model.
AssistantSetupFacade::AssistantSetupFacade(MainLoop& loop, AssistantSetupModel& model,
                                           AssistantRequestService& requests, const MeetingStore& store,
                                           LibrarySearchService* search, Desktop& desktop, QObject* parent)
    : QObject(parent), model_(model), requests_(requests), store_(store), search_(search), desktop_(desktop),
      tasks_(loop) {
    auto notify = [this] { emit changed(); };
    subscriptions_ += model_.client().observe(notify);
    subscriptions_ += model_.detections().observe(notify);
    subscriptions_ += model_.copied().observe(notify);
    subscriptions_ += model_.test().observe(notify);
    subscriptions_ += model_.written().observe(notify);
    subscriptions_ += requests_.allowsChanges().observe(notify);
    subscriptions_ += store_.settings().observe(notify);
}

QString AssistantSetupFacade::materialsText() const {
    if (store_.settings().get().synced.includeMeetingMaterialsInAI) {
        return QStringLiteral("Text from meeting materials is included, because you allowed materials in AI.");
    }
    return QStringLiteral("Text from meeting materials is not shared unless you allow materials in AI under Privacy.");
}

// The header promises what the assistant may do, so it has to follow the same allowsChanges()
// value as the switch in Settings. Keep both wordings in step with what the request service really
// permits.
QString AssistantSetupFacade::headerText() const {
    if (!requests_.allowsChanges().get()) {
        return QStringLiteral(
            "Your assistant can search your meetings, read notes and transcripts, and find decisions and action items. "
            "It cannot change or delete anything unless you turn on \u201cLet assistants make changes\u201d in "
            "Settings. Demo meetings are never shared.");
    }
    return QStringLiteral(
        "Your assistant can search your meetings, read notes and transcripts, and find decisions and action items. "
        "Because you allowed changes in Settings, it can also add to AI notes, rename meetings, confirm statements you "
        "checked with it, and teach Nolt a term; each change goes through Nolt, is listed under Recent changes and can "
        "be undone. It can never delete anything. Demo meetings are never shared.");
}

// The rows follow the order of AssistantSetup::allClients, which setClientIndex() uses to turn a
// row back into a client.
QStringList AssistantSetupFacade::clients() const {
    QStringList names;
    for (AssistantSetup::Client client : AssistantSetup::allClients) {
        names << QString::fromUtf8(AssistantSetup::displayName(client));
    }
    return names;
}

// Uses the enum's value as the row, which holds only while the clients' values equal their
// positions in allClients. A client added to one must take the same place in the other, or the
// picker shows a different client from the one chosen.
int AssistantSetupFacade::clientIndex() const { return static_cast<int>(model_.client().get()); }

// Rows outside the list are dropped, including the -1 a combo box uses for no selection. The
// subscription to client() announces the new choice.
void AssistantSetupFacade::setClientIndex(int index) {
    if (index < 0 || index >= static_cast<int>(AssistantSetup::allClients.size())) return;
    model_.choose(AssistantSetup::allClients[static_cast<std::size_t>(index)]);
}

QString AssistantSetupFacade::detectionText() const { return QString::fromStdString(model_.detectionText()); }

QString AssistantSetupFacade::snippetHeading() const {
    return QStringLiteral("2. Add Nolt to ") + QString::fromUtf8(AssistantSetup::displayName(model_.client().get()));
}

QString AssistantSetupFacade::instruction() const {
    return QString::fromUtf8(AssistantSetup::instruction(model_.client().get()));
}

QString AssistantSetupFacade::snippet() const { return QString::fromStdString(model_.snippet()); }

// Compares the client whose text was copied with the one now chosen, so switching to another
// client brings back "Copy" without resetting anything.
QString AssistantSetupFacade::copyTitle() const {
    return model_.copied().get() == model_.client().get() ? QStringLiteral("Copied") : QStringLiteral("Copy");
}

bool AssistantSetupFacade::testRunning() const {
    return model_.test().get().state == AssistantSetupModel::Test::State::running;
}

// A running test falls into the default and reads "idle" too, so QML has to look at testRunning to
// tell the two apart.
QString AssistantSetupFacade::testState() const {
    switch (model_.test().get().state) {
        case AssistantSetupModel::Test::State::passed: return QStringLiteral("passed");
        case AssistantSetupModel::Test::State::failed: return QStringLiteral("failed");
        default: return QStringLiteral("idle");
    }
}

// Only the idle state has a fixed text; while running and after the test the words come from the
// model.
QString AssistantSetupFacade::testText() const {
    if (model_.test().get().state == AssistantSetupModel::Test::State::idle) {
        return QStringLiteral("Starts Nolt's helper the way your assistant will and asks it for its tools.");
    }
    return QString::fromStdString(model_.test().get().text);
}

QString AssistantSetupFacade::helperPath() const { return QString::fromStdString(model_.helper().string()); }

bool AssistantSetupFacade::canWriteConfiguration() const { return model_.canWriteConfiguration(); }

QString AssistantSetupFacade::writeTitle() const {
    return QStringLiteral("Add Nolt to ") + QString::fromUtf8(AssistantSetup::displayName(model_.client().get())) +
           QStringLiteral("'s configuration");
}

QString AssistantSetupFacade::editCaption() const { return QString::fromStdString(model_.editCaption()); }
QString AssistantSetupFacade::locationWarning() const { return QString::fromStdString(model_.locationWarning()); }
QString AssistantSetupFacade::written() const { return QString::fromStdString(model_.written().get()); }
void AssistantSetupFacade::writeConfiguration() { model_.writeConfiguration(); }

// The rebuild text is cleared before the model opens, so a changed() set off by open() already
// finds it empty.
void AssistantSetupFacade::opened() {
    rebuildState_.clear();
    model_.open();
}
void AssistantSetupFacade::copy() { model_.copy(); }
void AssistantSetupFacade::runTest() { model_.runTest(); }

void AssistantSetupFacade::revealHelper() { desktop_.reveal(helperPath().toStdString()); }

// Without a search service there is no index to rebuild, which canRebuild() tells QML. The
// progress text is set and announced before the task is spawned, so it cannot overwrite the
// outcome of a rebuild that ends quickly.
void AssistantSetupFacade::rebuildIndex() {
    if (!search_) return;
    rebuildState_ = QStringLiteral("Rebuilding…");
    emit changed();
    tasks_.spawn(rebuilding());
}

// Needs search_ to be set, which rebuildIndex() checks first. The call returns to its caller while
// the rebuild is awaited, and the outcome is written when the coroutine resumes.
Task<void> AssistantSetupFacade::rebuilding() {
    const LibrarySearchService::SyncResult result = co_await search_->rebuild();
    if (result) {
        // The count is read only on success. One added meeting gives "Indexed 1 meeting.", while 0
        // or 3 give "Indexed 0 meetings." and "Indexed 3 meetings."
        const int added = result->added;
        rebuildState_ = QStringLiteral("Indexed %1 meeting%2.").arg(added).arg(added == 1 ? "" : "s");
    } else {
        rebuildState_ = QStringLiteral("Could not rebuild: ") + QString::fromStdString(result.error().message());
    }
    emit changed();
}

}  // namespace nolt

/*
 * Passes the store's published values on to QML. The list is pushed into an owned row model on
 * each change, while the other values are not kept here: an observer only emits the matching
 * signal, and the getter then reads the store afresh. Writes and dismissals go straight to the
 * store and come back through the same observers.
 */
#include "app/store/qt/MeetingStoreFacade.h"

#include "app/base/qt/QtString.h"
#include "app/store/MeetingStore.h"

namespace nolt {

MeetingStoreFacade::MeetingStoreFacade(MeetingStore& store, QObject* parent)
    : QObject(parent), store_(store), meetings_(this) {
    // Fills the model directly, without relying on observe() to deliver the list that is already
    // there.
    meetings_.show(store_.meetings().get());
    subscriptions_ += store_.meetings().observe([this](const MeetingList& list) { meetings_.show(list); });
    subscriptions_ += store_.selectedID().observe([this] { emit selectedIDChanged(); });
    subscriptions_ += store_.loading().observe([this] { emit loadingChanged(); });
    subscriptions_ += store_.storageError().observe([this] { emit storageErrorChanged(); });
    subscriptions_ += store_.recoveryNotice().observe([this] { emit recoveryNoticeChanged(); });
    subscriptions_ += store_.reloadGeneration().observe([this] { emit reloadGenerationChanged(); });
    // Fires on each change of the operation, though libraryBusy() only tells whether there is one,
    // so the value QML reads again may be the same as before.
    subscriptions_ += store_.libraryOperation().observe([this] { emit libraryBusyChanged(); });
}

QString MeetingStoreFacade::selectedID() const {
    const std::optional<UUID>& id = store_.selectedID().get();
    return id ? QString::fromStdString(id->text()) : QString();
}

void MeetingStoreFacade::setSelectedID(const QString& id) { store_.select(UUID::parse(id.toStdString())); }

bool MeetingStoreFacade::loading() const { return store_.loading().get(); }
QString MeetingStoreFacade::storageError() const { return qtStringOrEmpty(store_.storageError().get()); }
QString MeetingStoreFacade::recoveryNotice() const { return qtStringOrEmpty(store_.recoveryNotice().get()); }
int MeetingStoreFacade::reloadGeneration() const { return static_cast<int>(store_.reloadGeneration().get()); }
bool MeetingStoreFacade::libraryBusy() const { return store_.libraryOperation().get().has_value(); }

void MeetingStoreFacade::clearStorageError() { store_.clearStorageError(); }
void MeetingStoreFacade::clearRecoveryNotice() { store_.clearRecoveryNotice(); }
void MeetingStoreFacade::retrySaving() { store_.retrySaving(); }

}  // namespace nolt

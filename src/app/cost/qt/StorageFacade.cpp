/*
 * Feeds the Storage tab and its manager from a background measurement and the retention runner's
 * ledger. refresh() starts measure(), which replaces overview_, usage_ and the manager's rows
 * together and then emits usageChanged(). The getters only format what is already held, so they
 * are cheap to call and may lag behind the disk until the next measurement. Ledger text and the
 * last error are read straight from the runner.
 */
#include "app/cost/qt/StorageFacade.h"

#include "app/base/qt/QtString.h"
#include "app/cost/AudioRetention.h"
#include "app/store/LibraryStorage.h"
#include "app/store/MeetingStore.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

StorageFacade::StorageFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)),
      tasks_(services_.loop) {
    subscriptions_ += services_.retention.runner.ledger().observe([this] { emit ledgerChanged(); });
    // The error shares the ledger's signal, so a view showing lastError() must listen to
    // ledgerChanged().
    subscriptions_ += services_.retention.runner.lastError().observe([this] { emit ledgerChanged(); });
    // The store also reports edits that leave the number of meetings alone. The lambda keeps the
    // last count, so that only a changed count leads to a new measurement.
    subscriptions_ += services_.store.meetings().observe(
        [this, count = services_.store.meetings().get().size()](const MeetingList& meetings) mutable {
            if (meetings.size() == count) return;
            count = meetings.size();
            // A hidden tab skips the work; setShown(true) measures when it appears.
            if (shown_) refresh();
        });
}

QString StorageFacade::library() const { return qtString(overview_.library); }
QString StorageFacade::breakdown() const { return qtString(overview_.breakdown); }
QString StorageFacade::free() const { return qtString(overview_.free.value_or("")); }
QString StorageFacade::recordingTime() const { return qtString(overview_.recordingTime); }

QString StorageFacade::managerHeader() const {
    // Empty until the first measurement has arrived.
    return usage_ ? qtString(StorageManagerRows::header(*usage_)) : QString();
}

QString StorageFacade::lastError() const { return qtString(services_.retention.runner.lastError().get().value_or("")); }

QString StorageFacade::ledgerTitle() const {
    return qtString(StorageOverview::ledgerTitle(services_.retention.runner.ledger().get()));
}

QStringList StorageFacade::ledgerLines() const {
    QStringList lines;
    for (const std::string& line : StorageOverview::ledgerLines(services_.retention.runner.ledger().get(), dates_)) {
        lines.push_back(qtString(line));
    }
    return lines;
}

void StorageFacade::refresh() { tasks_.spawn(measure()); }

void StorageFacade::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown_) refresh();
}

Task<void> StorageFacade::measure() {
    // Each run takes a number. If a second run starts while the first waits, the first finds 2
    // instead of its own 1 and drops its result, so an older measurement cannot replace a newer
    // one.
    const std::uint64_t measurement = ++measurements_;
    LibraryUsage usage = co_await LibraryStorage::measureInBackground(
        services_.workers, services_.files, services_.store.root(), services_.store.meetings().get());
    if (measurement != measurements_) co_return;
    overview_ = StorageOverview::of(usage);
    // Must come before the move below, which leaves usage without its contents.
    manager_.setUsage(usage);
    usage_ = std::move(usage);
    emit usageChanged();
}

void StorageFacade::openManager() {
    manager_.reset();
    // Shows the last known figures at once, while refresh() brings new ones.
    if (usage_) manager_.setUsage(*usage_);
    refresh();
}

void StorageFacade::revealLibrary() { services_.desktop.reveal(services_.store.root()); }

void StorageFacade::deleteSelected() {
    // One deletion at a time, and none without a selection.
    if (working_ || manager_.selection().empty()) return;
    tasks_.spawn(deleteAndMeasure());
}

Task<void> StorageFacade::deleteAndMeasure() {
    working_ = true;
    emit workingChanged();
    co_await services_.retention.deletion.confirmAndDelete(manager_.selection());
    // Awaited directly instead of through refresh(), so working_ stays true until the measurement
    // ends. It also runs when the person cancelled.
    co_await measure();
    working_ = false;
    emit workingChanged();
}

}  // namespace nolt

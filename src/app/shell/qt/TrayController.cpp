/*
 * Keeps the desktop's tray item in step with the published state of the app and runs what the user
 * picks from it. A change in any watched source calls refresh(), which takes one snapshot through
 * inputs(), turns it into rows_, and pushes icon, label, tool tip and menu to the tray. A pick
 * comes back from the tray as an index, which is looked up in rows_, so the rows and the menu
 * entries must keep the same order and length. Time has no publisher, so a single-shot timer
 * covers meetings that start while nothing else changes.
 */
#include "app/shell/qt/TrayController.h"

#include "app/pipeline/AppModel.h"
#include "app/updates/AppUpdater.h"
#include "app/shell/qt/BrandIcon.h"
#include "core/text/Locales.h"
#include "platform/tray/qt/Tray.h"

namespace nolt {

TrayController::TrayController(Tray& tray, Sources sources, Actions actions, QObject* parent)
    : QObject(parent), tray_(tray), sources_(std::move(sources)), upcoming_(Locales::forDates(), TimeZone::current()),
      actions_(std::move(actions)) {
    // The published value is ignored: each change triggers a full rebuild that reads all sources
    // again. subscriptions_ is the last member declared, so it is destroyed before the timer and
    // the rows that refresh() uses.
    auto watch = [this](const auto& published) { subscriptions_ += published.observe([this] { refresh(); }); };
    if (AppModel* model = sources_.model) {
        watch(model->activeID);
        watch(model->startingID);
        watch(model->recordingPaused);
        watch(model->captureHealth);
        watch(model->diagnosticRunning);
    }
    if (AppUpdater* updater = sources_.updater) watch(updater->waitingMessage);
    if (sources_.calendar) watch(*sources_.calendar);
    nextStart_.setSingleShot(true);
    connect(&nextStart_, &QTimer::timeout, this, [this] { refresh(); });
    connect(&tray_, &Tray::entryChosen, this, [this](int index) {
        // The index counts separators and text rows too, since those also hold a place in rows_.
        if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
        const TrayRow& row = rows_[static_cast<std::size_t>(index)];
        if (row.action == TrayRow::Action::startNotesFor) {
            // A copy: starting may change the calendar, which rebuilds the rows.
            const std::string key = row.eventKey;
            // notes is set here, because offered() drops startNotesFor action rows when it is
            // null.
            sources_.notes->startNotesFor(key);
            return;
        }
        const auto action = actions_.find(row.action);
        // An action may trigger refresh() and so clear rows_; the iterator points into actions_,
        // which a refresh leaves alone. Calling an empty std::function would throw, hence the
        // second test.
        if (action != actions_.end() && action->second) action->second();
    });
    connect(&tray_, &Tray::activated, this, [this] {
        const auto open = actions_.find(TrayRow::Action::openApp);
        if (open != actions_.end() && open->second) open->second();
    });
    // Filled before it is shown, so the item first appears with its icon and menu in place.
    refresh();
    tray_.show();
}

TrayController::~TrayController() = default;

TrayInputs TrayController::inputs() const {
    TrayInputs inputs;
    if (const AppModel* model = sources_.model) {
        inputs.recording = model->activeID.get().has_value();
        inputs.paused = model->recordingPaused.get();
        inputs.diagnosticRunning = model->diagnosticRunning.get();
        // Without a health value the status line, warning and attention flag keep their defaults.
        if (const std::optional<CaptureHealth>& health = model->captureHealth.get()) {
            inputs.statusLine = health->liveStatusLine();
            inputs.warning = health->warning();
            inputs.needsAttention = health->needsAttention();
        }
    }
    if (const AppUpdater* updater = sources_.updater) inputs.updateWaiting = updater->waitingMessage.get();
    if (sources_.calendar && sources_.clock && sources_.notes) {
        const AppModel* model = sources_.model;
        const bool busy = model && model->activity().recordingRuns();
        inputs.upcoming = upcoming_.menu(sources_.calendar->get(), sources_.clock->now(), busy);
    }
    return inputs;
}

// Picks the smallest positive wait among the listed meetings, so those already started are skipped
// and the list's order does not matter. A meeting 90 seconds away gives 90 * 1000 + 500 = 90,500
// ms. The extra half second makes the timer fire after the start, when that meeting no longer
// counts and the next one is picked. Under a day, the product also fits an int.
void TrayController::refreshAtNextStart() {
    // Stopped first, so that a wait for a meeting that has since gone does not survive the early
    // return.
    nextStart_.stop();
    if (!sources_.calendar || !sources_.clock || !sources_.notes) return;
    const Timestamp now = sources_.clock->now();
    std::optional<double> wait;
    const std::vector<CalendarEvent>& upcoming = sources_.calendar->get().upcoming;
    for (std::size_t index = 0; index < upcoming.size() && index < UpcomingMeetings::menuLimit; ++index) {
        const double until = upcoming[index].start - now;
        if (until > 0 && (!wait || until < *wait)) wait = until;
    }
    // Past a day the calendar has refreshed long before.
    if (wait && *wait < 86'400) nextStart_.start(static_cast<int>(*wait * 1000) + 500);
}

// Starting notes goes through the notes source and not the action map, so it has its own test;
// separators and texts need nothing to run them.
bool TrayController::offered(const TrayRow& row) const {
    if (row.kind != TrayRow::Kind::action) return true;
    if (row.action == TrayRow::Action::startNotesFor) return sources_.notes != nullptr;
    return actions_.contains(row.action);
}

void TrayController::refresh() {
    const TrayInputs now = inputs();
    rows_.clear();
    for (TrayRow& row : TrayStatus::rows(now)) {
        // A row is offered when this composition can run it.
        if (offered(row)) rows_.push_back(std::move(row));
    }
    // One entry for each kept row, in the same order: the entryChosen handler relies on it.
    QList<TrayMenuEntry> entries;
    for (const TrayRow& row : rows_) {
        const TrayMenuEntry::Kind kind = row.kind == TrayRow::Kind::separator ? TrayMenuEntry::Kind::separator
                                         : row.kind == TrayRow::Kind::text    ? TrayMenuEntry::Kind::text
                                                                              : TrayMenuEntry::Kind::action;
        entries.push_back(
            TrayMenuEntry{kind, QString::fromStdString(row.title), row.enabled, QString::fromStdString(row.shortcut)});
    }
    const TrayStatus::Badge badge = TrayStatus::badge(now.recording, now.paused, now.needsAttention);
    tray_.setIcon(BrandIcon::image(iconSize, badge));
    const std::string_view label = TrayStatus::badgeText(now.recording, now.paused);
    tray_.setLabel(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    tray_.setToolTip(QString::fromUtf8(TrayStatus::accessibleLabel(now.recording, now.paused).data()));
    // A health problem asks for attention only while a recording is active.
    tray_.setNeedsAttention(now.recording && now.needsAttention);
    tray_.setMenu(std::move(entries));
    refreshAtNextStart();
}

}  // namespace nolt

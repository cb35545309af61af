/*
 * Computes the block of today's meetings from the calendar overview, the stored meetings and the
 * model's activity, and publishes it only when it differs from the last one. Commands name a
 * meeting by its event key, which is looked up again in the current overview, so a key that has
 * gone does nothing.
 */
#include "app/calendar/qt/UpcomingMeetingsFacade.h"

#include "core/text/Locales.h"

namespace nolt {

UpcomingMeetingsFacade::UpcomingMeetingsFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), upcoming_(Locales::forDates(), TimeZone::current()),
      rows_(this) {
    auto changes = [this] { refresh(); };
    subscriptions_ += services_.calendar.overview.observe(changes);
    subscriptions_ += services_.store.meetings().observe(changes);
    services_.model.observeActivity(subscriptions_, changes);
    refresh();
}

void UpcomingMeetingsFacade::refresh() {
    UpcomingBlock next = upcoming_.block(services_.calendar.overview.get(), services_.loop.clock().now(),
                                         services_.store.meetings().get(), services_.model.activeID.get(),
                                         services_.model.activity().recordingRuns(), limit);
    // Every edit of any meeting comes here; most leave the block as it was.
    if (next == block_) return;
    block_ = std::move(next);
    // Rows and block are both in place before changed(), so its handlers see them agree.
    rows_.assign(block_.rows);
    emit changed();
}

// The pointer leads into the published overview and is meant for immediate use only.
const CalendarEvent* UpcomingMeetingsFacade::event(const QString& eventKey) const {
    for (const CalendarEvent& event : services_.calendar.overview.get().upcoming) {
        if (event.key() == eventKey.toStdString()) return &event;
    }
    return nullptr;
}

void UpcomingMeetingsFacade::retry() { services_.calendar.requestRefresh(); }

void UpcomingMeetingsFacade::join(const QString& eventKey) {
    // An event without a conference has no link to open.
    const CalendarEvent* found = event(eventKey);
    // Whether the browser could be started is not reported.
    if (found && found->conference) (void)services_.desktop.open(found->conference->url);
}

void UpcomingMeetingsFacade::prepare(const QString& eventKey) {
    if (const CalendarEvent* found = event(eventKey)) services_.preparationEvent.set(*found);
}

void UpcomingMeetingsFacade::startNotes(const QString& eventKey) {
    if (const CalendarEvent* found = event(eventKey)) {
        // A copy, so the event stays valid even if the overview is replaced during the call.
        const CalendarEvent chosen = *found;
        services_.nudges.startNotes(chosen);
    }
}

}  // namespace nolt

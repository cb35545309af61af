#include "app/calendar/qt/UpcomingMeetingsFacade.h"

#include "core/text/Locales.h"

namespace nolt {

UpcomingMeetingsFacade::UpcomingMeetingsFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), upcoming_(Locales::forDates(), TimeZone::current()), rows_(this) {
    auto changes = [this] { refresh(); };
    subscriptions_ += services_.calendar.observe(changes);
    subscriptions_ += services_.store.meetings().observe(changes);
    subscriptions_ += services_.model.activeID.observe(changes);
    subscriptions_ += services_.model.startingID.observe(changes);
    refresh();
}

void UpcomingMeetingsFacade::refresh() {
    UpcomingBlock next = upcoming_.block(services_.calendar.get(), services_.loop.clock().now(),
                                         services_.store.meetings().get(), services_.model.activeID.get(),
                                         services_.model.startingID.get(), limit);
    // Every edit of any meeting comes here; most leave the block as it was.
    if (next == block_) return;
    block_ = std::move(next);
    rows_.assign(block_.rows);
    emit changed();
}

const CalendarEvent* UpcomingMeetingsFacade::event(const QString& eventKey) const {
    for (const CalendarEvent& event : services_.calendar.get().upcoming) {
        if (event.key() == eventKey.toStdString()) return &event;
    }
    return nullptr;
}

void UpcomingMeetingsFacade::retry() {
    if (services_.refresh) services_.refresh();
}

void UpcomingMeetingsFacade::join(const QString& eventKey) {
    const CalendarEvent* found = event(eventKey);
    if (found && found->conference && services_.openLink) services_.openLink(found->conference->url);
}

void UpcomingMeetingsFacade::prepare(const QString& eventKey) {
    if (const CalendarEvent* found = event(eventKey)) services_.preparationEvent.set(*found);
}

void UpcomingMeetingsFacade::startNotes(const QString& eventKey) {
    if (const CalendarEvent* found = event(eventKey)) {
        const CalendarEvent chosen = *found;
        services_.nudges.startNotes(chosen);
    }
}

}  // namespace nolt

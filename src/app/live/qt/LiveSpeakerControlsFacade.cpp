/*
 * Relays the speaker controller's state to QML: a change of it emits one signal for all the
 * bindings, which then read the current phase, as no copy is kept here.
 */
#include "LiveSpeakerControlsFacade.h"

#include "app/live/LiveSpeakerStatus.h"

namespace nolt {

LiveSpeakerControlsFacade::LiveSpeakerControlsFacade(LiveSpeakerController& speakers, bool available, QObject* parent)
    : QObject(parent), speakers_(speakers), available_(available) {
    subscriptions_ += speakers_.state().observe([this] { emit changed(); });
}

QString LiveSpeakerControlsFacade::statusText() const {
    return QString::fromStdString(LiveSpeakerStatus::text(state().phase));
}

QString LiveSpeakerControlsFacade::compactText() const {
    return QString::fromStdString(LiveSpeakerStatus::compactText(state().phase));
}

// The one flag fills both arguments: turning on passes true twice, turning off false twice.
void LiveSpeakerControlsFacade::setEnabled(bool enabled) { speakers_.setEnabled(enabled, enabled); }

}  // namespace nolt

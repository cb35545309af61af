// Whether the person turned this app's notifications off, so that no nudge can show: what the
// Calendar tab's "Calls" section warns of. The calendar's nudges answer it (MeetingNudges), as
// the notifier they made says; a notifier not made yet has not been refused.
//
// Threads: main thread.
#pragma once

namespace nolt {

class NotificationPermission {
public:
    virtual ~NotificationPermission() = default;

    virtual bool denied() const = 0;
};

}  // namespace nolt

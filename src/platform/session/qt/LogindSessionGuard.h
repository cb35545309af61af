// SessionGuard and SleepWatch over systemd-logind on the system bus: a delay is a "delay"
// inhibitor of "shutdown:sleep" (Inhibit on org.freedesktop.login1.Manager), PrepareForShutdown
// tells that the session ends, and PrepareForSleep that the computer goes to sleep (true) or
// has woken (false); how long logind waits for a delay is read once at the start. logind keeps the inhibitor while any
// copy of its descriptor is open, so the descriptor is duplicated into the delay and every copy Qt held is dropped with
// the reply. Without a system bus or logind, delays are never held and nothing is announced. Main thread.
#pragma once

#include <QDBusConnection>
#include <QObject>

#include "platform/session/SessionGuard.h"
#include "platform/session/SleepWatch.h"

namespace nolt {

class LogindSessionGuard final : public QObject, public SessionGuard, public SleepWatch {
    Q_OBJECT

public:
    // `bus` is the system bus, where logind serves.
    explicit LogindSessionGuard(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    ShutdownDelay delayShutdown(std::string_view why) override;

private slots:
    void onPrepareForShutdown(bool starting);
    void onPrepareForSleep(bool sleeping);

private:
    // Reads how long logind waits for a delay at shutdown, once.
    void readDelayLimit();

    QDBusConnection bus_;
};

}  // namespace nolt

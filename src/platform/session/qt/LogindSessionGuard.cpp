/*
 * Talks to logind over D-Bus without ever blocking the main thread. The constructor subscribes to
 * the two signals and asks for the delay limit; delayShutdown() sends its request and returns at
 * once. Replies arrive later through the event loop, so a new delay is not yet held and the limit
 * is unknown until then.
 */
#include "platform/session/qt/LogindSessionGuard.h"

#include <fcntl.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include "core/diagnostics/DiagnosticLog.h"

namespace nolt {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

LogindSessionGuard::LogindSessionGuard(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.connect(logindService, logindPath, managerInterface, QStringLiteral("PrepareForShutdown"), this,
                 SLOT(onPrepareForShutdown(bool)));
    bus_.connect(logindService, logindPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                 SLOT(onPrepareForSleep(bool)));
    readDelayLimit();
}

void LogindSessionGuard::readDelayLimit() {
    QDBusMessage message = QDBusMessage::createMethodCall(
        logindService, logindPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << managerInterface << QStringLiteral("InhibitDelayMaxUSec");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    // With this object as context and parent, the watcher and its callback go when the guard does,
    // so a late reply never touches a destroyed guard.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isError()) return;
        bool read = false;
        const qulonglong microseconds = reply.value().variant().toULongLong(&read);
        // Microseconds to seconds: 5000000 becomes 5.0. On an error or a value that is no number
        // the limit stays unset.
        if (read) shutdownDelayLimit_ = static_cast<double>(microseconds) / 1e6;
    });
}

ShutdownDelay LogindSessionGuard::delayShutdown(std::string_view why) {
    auto holder = std::make_shared<ShutdownDelay::Holder>();
    // Without a bus the caller still gets a delay, whose holder stays empty, so held() is false.
    if (!bus_.isConnected()) {
        DiagnosticLog::event(DiagnosticCategory::app, "session.inhibit.unavailable", DiagnosticLevel::warning);
        return ShutdownDelay(holder);
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(logindService, logindPath, managerInterface, QStringLiteral("Inhibit"));
    message << QStringLiteral("shutdown:sleep") << QStringLiteral("Nolt")
            << QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size())) << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    // The callback holds the holder only weakly; a strong reference would keep the delay alive
    // until the reply even after its owner dropped it.
    std::weak_ptr<ShutdownDelay::Holder> weak = holder;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [weak](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError()) {
            DiagnosticLog::event(DiagnosticCategory::app, "session.inhibit.failed", DiagnosticLevel::warning);
            return;
        }
        const std::shared_ptr<ShutdownDelay::Holder> holder = weak.lock();
        if (!holder) return;  // the delay was given up before logind answered: Qt's copy closes
        // The reply closes its own descriptor when it goes, so the holder needs a duplicate.
        // Close-on-exec keeps a child program from inheriting a copy, which would prolong the
        // delay after the app released it.
        const int duplicate = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (duplicate >= 0) holder->descriptor = FileDescriptor(duplicate);
    });
    return ShutdownDelay(holder);
}

void LogindSessionGuard::onPrepareForShutdown(bool starting) {
    // Calling an empty std::function would throw, and the hook may be unset.
    if (preparingForShutdown) preparingForShutdown(starting);
}

void LogindSessionGuard::onPrepareForSleep(bool sleeping) { announce(sleeping); }

}  // namespace nolt

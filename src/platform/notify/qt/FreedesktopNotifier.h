// Notifier over the desktop's notification service: org.freedesktop.Notifications on the session
// bus. Buttons are sent only when the service lists the "actions" capability; otherwise only the
// click ("default") is. A body goes as plain text: where the service reads markup in bodies
// ("body-markup"), its markup characters are escaped so a meeting title cannot restyle it.
// The capabilities are asked for once, when the notifier is made (and by the first post when
// that answer has not come yet). A notification that replaces one of ours goes with its id as
// replaces_id, so the service updates it in place.
//
// ActionInvoked and NotificationClosed are broadcast to every client; only those sent by the
// service's owner about notifications this notifier posted are taken.
//
// Main thread; the bus connection is given (Qt's shared session bus in the app).
#pragma once

#include <optional>
#include <unordered_set>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

#include "platform/notify/Notifier.h"

namespace nolt {

class FreedesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    Task<std::expected<NotificationID, NotifyError>> post(Notification notification) override;
    void withdraw(NotificationID id) override;
    bool supportsActions() const override;
    std::optional<bool> serverAnswers() const override;

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void takeCapabilities(const QDBusMessage& reply);
    QDBusMessage notifyCall(const Notification& notification) const;

    QDBusConnection bus_;
    // Empty until the service answered GetCapabilities.
    std::optional<QStringList> capabilities_;
    // GetCapabilities failed: nothing serves notifications.
    bool absent_ = false;
    std::unordered_set<NotificationID> shown_;
};

}  // namespace nolt

// Notifier over the desktop's notification service: org.freedesktop.Notifications on the session
// bus. Buttons are sent only when the service lists the "actions" capability; otherwise only the
// click ("default") is. A body goes as plain text: where the service reads markup in bodies
// ("body-markup"), its markup characters are escaped so a meeting title cannot restyle it.
// The capabilities are asked for once, when the notifier is made (and by the first post when
// that answer has not come yet). A notification that replaces one of ours goes with its id as
// replaces_id, so the service updates it in place.
//
// ActionInvoked, ActivationToken and NotificationClosed are broadcast to every client; only those
// sent by the service's owner about notifications this notifier posted are taken. The activation
// token a service sends ahead of an action is put in XDG_ACTIVATION_TOKEN while the handler runs,
// where Qt's Wayland platform takes it when the handler raises a window (xdg-activation: without
// it the compositor may refuse to bring the window forward); it is removed afterwards, so no later
// activation or child process is handed a stale one. On X11 nothing reads it.
//
// Main thread; the bus connection is given (Qt's shared session bus in the app).
#pragma once

#include <optional>
#include <unordered_map>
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
    void onActivationToken(uint id, const QString& token);

private:
    void takeCapabilities(const QDBusMessage& reply);
    QDBusMessage notifyCall(const Notification& notification) const;

    QDBusConnection bus_;
    // Empty until the service answered GetCapabilities.
    std::optional<QStringList> capabilities_;
    // GetCapabilities failed: nothing serves notifications.
    bool absent_ = false;
    std::unordered_set<NotificationID> shown_;
    // The activation token that came for a shown notification, until its action is invoked.
    std::unordered_map<NotificationID, QString> tokens_;
};

}  // namespace nolt

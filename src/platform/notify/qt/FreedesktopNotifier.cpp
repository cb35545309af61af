/*
 * Posts notifications over D-Bus and passes clicks on them back to the handler. The constructor
 * subscribes to the service's signals and asks for its capabilities; post() asks again if they are
 * still missing, then sends what notifyCall() builds and records the returned id in shown_. That
 * set decides which signals count, since an action or token for an id outside it is dropped. A
 * token waits in tokens_ until its action, the notification's closing or withdraw() removes it.
 */
#include "platform/notify/qt/FreedesktopNotifier.h"

#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include "core/async/Completion.h"

namespace nolt {

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(notificationsService, notificationsPath, interface, method);
}

QString notificationText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The reply to `message`, delivered on the awaiting task's loop. `context` owns the wait.
Task<QDBusMessage> notifierReply(QDBusConnection bus, QDBusMessage message, QObject* context) {
    Completion<QDBusMessage> answered;
    // The watcher is a child of `context` and the lambda is bound to it, so if `context` is
    // destroyed first, `finished` never completes this wait.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [answered](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        answered.complete(done->reply());
    });
    QDBusMessage reply = co_await answered;
    co_return reply;
}

// Tells an absent service from one that refused: ServiceUnknown, or a name under the Spawn prefix,
// gives unavailable, while org.freedesktop.DBus.Error.InvalidArgs gives failed. A call that got no
// answer (NoReply) counts as unavailable too.
NotifyError errorOf(const QDBusMessage& reply) {
    static const QStringList absent{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
    };
    const QString name = reply.errorName();
    const bool unavailable =
        absent.contains(name) || name.startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn"));
    return NotifyError{unavailable ? NotifyError::Kind::unavailable : NotifyError::Kind::failed, name.toStdString()};
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    // The SLOT strings are resolved at run time, so renaming a slot or changing its parameter
    // types stops its signal without a compile error.
    bus_.connect(notificationsService, notificationsPath, interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(notificationsService, notificationsPath, interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    bus_.connect(notificationsService, notificationsPath, interface, QStringLiteral("ActivationToken"), this,
                 SLOT(onActivationToken(uint, QString)));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(methodCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        takeCapabilities(done->reply());
    });
}

Task<std::expected<NotificationID, NotifyError>> FreedesktopNotifier::post(Notification notification) {
    if (!bus_.isConnected()) co_return std::unexpected(NotifyError{NotifyError::Kind::unavailable, {}});
    // The constructor's request may still be pending or have failed; asking here fills
    // capabilities_, which notifyCall() dereferences without a check.
    if (!capabilities_) {
        const QDBusMessage answer = co_await notifierReply(bus_, methodCall(QStringLiteral("GetCapabilities")), this);
        takeCapabilities(answer);
        if (answer.type() == QDBusMessage::ErrorMessage) co_return std::unexpected(errorOf(answer));
    }
    const QDBusMessage reply = co_await notifierReply(bus_, notifyCall(notification), this);
    if (reply.type() == QDBusMessage::ErrorMessage) co_return std::unexpected(errorOf(reply));
    // A reply without arguments also yields 0 here, so the check below covers both a missing id
    // and a zero one.
    const NotificationID id = reply.arguments().value(0).toUInt();
    if (reply.type() != QDBusMessage::ReplyMessage || id == 0) {
        co_return std::unexpected(NotifyError{NotifyError::Kind::failed, {}});
    }
    // When the service updated in place, the ids match and the entry stays; with replaces 7 and a
    // returned 9, 7 is forgotten and 9 recorded.
    if (notification.replaces != id) shown_.erase(notification.replaces);
    shown_.insert(id);
    co_return id;
}

void FreedesktopNotifier::withdraw(NotificationID id) {
    tokens_.erase(id);
    // An id not in shown_, such as one already closed or withdrawn, sends nothing to the service.
    if (shown_.erase(id) == 0) return;
    QDBusMessage message = methodCall(QStringLiteral("CloseNotification"));
    message << id;
    bus_.asyncCall(message);
}

bool FreedesktopNotifier::supportsActions() const {
    return capabilities_ && capabilities_->contains(QStringLiteral("actions"));
}

std::optional<bool> FreedesktopNotifier::serverAnswers() const {
    // Known capabilities win over a later disconnect; an empty result means no answer has come
    // yet.
    if (capabilities_) return true;
    if (absent_ || !bus_.isConnected()) return false;
    return std::nullopt;
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString& action) {
    const auto token = tokens_.find(id);
    // Copied and erased before the handler runs, so a token serves one action at most and the
    // handler may call withdraw() without disturbing it.
    const QString activation = token == tokens_.end() ? QString() : token->second;
    if (token != tokens_.end()) tokens_.erase(token);
    if (!shown_.contains(id) || !actionInvoked) return;
    if (activation.isEmpty()) {
        actionInvoked(id, action.toStdString());
        return;
    }
    qputenv("XDG_ACTIVATION_TOKEN", activation.toUtf8());
    actionInvoked(id, action.toStdString());
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint) {
    shown_.erase(id);
    tokens_.erase(id);
}

void FreedesktopNotifier::onActivationToken(uint id, const QString& token) {
    if (shown_.contains(id)) tokens_[id] = token;
}

void FreedesktopNotifier::takeCapabilities(const QDBusMessage& reply) {
    // The constructor's request and the one in post() both end here: the first good answer stays
    // and a later failure cannot undo it, while a success after a failure clears absent_.
    if (capabilities_) return;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        absent_ = true;
        return;
    }
    absent_ = false;
    capabilities_ = reply.arguments().value(0).toStringList();
}

QDBusMessage FreedesktopNotifier::notifyCall(const Notification& notification) const {
    // Keys and labels alternate, so the default action and two buttons make six strings; without
    // button support only the first two go.
    QStringList actions{notificationText(Notification::defaultAction), QString()};
    if (supportsActions()) {
        for (const NotificationAction& action : notification.actions)
            actions << notificationText(action.key) << notificationText(action.label);
    }
    QString body = notificationText(notification.body);
    if (capabilities_->contains(QStringLiteral("body-markup"))) body = body.toHtmlEscaped();
    QDBusMessage message = methodCall(QStringLiteral("Notify"));
    // Only an id still ours is replaced; the service would make a new one for any other anyway.
    const uint replaces = shown_.contains(notification.replaces) ? notification.replaces : 0;
    // The order and types form Notify's signature, so the id must stay a uint and the timeout an
    // int; -1 leaves the expiry to the service.
    message << QStringLiteral("Nolt") << replaces << QString() << notificationText(notification.title) << body
            << actions << QVariantMap() << int{-1};
    return message;
}

}  // namespace nolt

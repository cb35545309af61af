/*
 * Follows one desktop setting over D-Bus and turns it into a yes or no for reduced motion. start()
 * subscribes to the change signal and then sends an asynchronous read. The read's answer and each
 * matching signal end in take(), the one place that updates the stored flag and calls changed.
 * Until something arrives the flag holds its initial false.
 */
#include "platform/desktop/qt/PortalMotionPreference.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include "platform/desktop/qt/DesktopPortal.h"

namespace nolt {

namespace {

using desktopPortal::path;
using desktopPortal::service;
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString animationsNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// Read wraps the value in one variant more than ReadOne does; both come out bare.
QVariant unwrapped(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

PortalMotionPreference::PortalMotionPreference(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

void PortalMotionPreference::start() {
    // Without a bus connection started_ stays false, so a later start() can still subscribe.
    if (started_ || !bus_.isConnected()) return;
    started_ = true;
    bus_.connect(service, path, settingsInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(QStringLiteral("ReadOne"));
}

void PortalMotionPreference::read(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, settingsInterface, method);
    call << animationsNamespace << animationsKey;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (heardChange_) return;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            take(reply.arguments().constFirst());
        } else if (method == QLatin1String("ReadOne") &&
                   reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            // Only a failed ReadOne gets here, so the fallback runs at most once and a failing
            // Read ends the matter.
            read(QStringLiteral("Read"));
        }
    });
}

void PortalMotionPreference::onSettingChanged(const QString& settingNamespace, const QString& key,
                                              const QDBusVariant& value) {
    if (settingNamespace != animationsNamespace || key != animationsKey) return;
    heardChange_ = true;
    take(value.variant());
}

void PortalMotionPreference::take(const QVariant& value) {
    const QVariant setting = unwrapped(value);
    // The sense is inverted: enable-animations false gives reduce true, while true, a string or an
    // invalid value gives false.
    const bool reduce = setting.metaType() == QMetaType::fromType<bool>() && !setting.toBool();
    if (reduce == reduceMotion_) return;
    // Stored before changed runs, so a listener that calls reduceMotion() sees the new value.
    reduceMotion_ = reduce;
    if (changed) changed();
}

}  // namespace nolt

// MotionPreference over the desktop portal's settings: org.freedesktop.portal.Settings of
// org.freedesktop.portal.Desktop on the session bus, key "enable-animations" of the namespace
// "org.gnome.desktop.interface" (false asks for less motion), which the portals of GNOME, KDE
// and the others all serve. It is read with ReadOne, or with Read where a portal older than
// ReadOne answers that it has none, and followed through SettingChanged, subscribed before the
// read so no change is missed; a change heard before the read's answer wins over that answer.
// No portal, no such key or a value that is not a boolean leave motion on.
//
// Main thread; the bus connection is given (Qt's shared session bus in the app).
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include "platform/desktop/MotionPreference.h"

class QDBusMessage;

namespace nolt {

class PortalMotionPreference final : public QObject, public MotionPreference {
    Q_OBJECT

public:
    explicit PortalMotionPreference(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    void start() override;
    bool reduceMotion() const override { return reduceMotion_; }

private slots:
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& method);
    void take(const QVariant& value);

    QDBusConnection bus_;
    bool started_ = false;
    // A change was heard: an answer to the read still on its way is older.
    bool heardChange_ = false;
    bool reduceMotion_ = false;
};

}  // namespace nolt

// The QML face of call detection's switches, the Calendar tab's "Calls" section: the switch
// for the whole of it and one per call app that runs on Linux, each applied and saved at once
// (not through "Save settings"), and whether the desktop has no notification service to show
// the offers with.
//
// Threads: the main thread. The store and the notifications' answer must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/nudges/NotificationPermission.h"
#include "app/nudges/qt/CallAppValue.h"
#include "app/nudges/qt/CallSwitchesValue.h"
#include "app/store/MeetingStore.h"

namespace nolt {

class CallDetectionFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.callDetection.")
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // The call apps in the table's order; fixed, so that the rows (and the keyboard focus on
    // one) stay while the switches change.
    Q_PROPERTY(QList<nolt::CallAppValue> apps READ apps CONSTANT)
    Q_PROPERTY(nolt::CallSwitchesValue switches READ switches NOTIFY changed)
    Q_PROPERTY(bool notificationsOff READ notificationsOff NOTIFY changed)

public:
    CallDetectionFacade(MeetingStore& store, const NotificationPermission& notifications, QObject* parent = nullptr);

    bool enabled() const;
    QList<CallAppValue> apps() const;
    CallSwitchesValue switches() const;
    bool notificationsOff() const { return notifications_.denied(); }

    Q_INVOKABLE void setEnabled(bool enabled);
    // `kind` is the app's stored text ("zoom", ...); an unknown one is ignored.
    Q_INVOKABLE void setAppOn(const QString& kind, bool on);

signals:
    void changed();

private:
    MeetingStore& store_;
    const NotificationPermission& notifications_;
    Subscriptions subscriptions_;
};

}  // namespace nolt

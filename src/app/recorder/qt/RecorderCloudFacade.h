// The Devices tab's "Encrypted cloud handoff" section (App.settings.cloud), over the recorder
// cloud center: "Choose synced folder…" with the folder kept, the switch, the status, "Check
// cloud recordings" and the center's error. It keeps no state of its own; every change goes
// through the center. Changes come with changed().
//
// Threads: the main thread. The center must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/recorder/RecorderCloudCenter.h"
#include "app/recorder/qt/RecorderCloudTexts.h"

namespace nolt {

class RecorderCloudFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.cloud.")
    Q_PROPERTY(nolt::RecorderCloudTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The synced folder chosen; empty when none is.
    Q_PROPERTY(QString folder READ folder NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit RecorderCloudFacade(RecorderCloudCenter& center, QObject* parent = nullptr);

    RecorderCloudTexts texts() const;
    bool enabled() const { return center_.preferences.get().enabled; }
    bool busy() const { return center_.busy.get(); }
    QString folder() const { return QString::fromStdString(center_.preferences.get().folder.value_or("")); }
    QString status() const { return QString::fromStdString(center_.status.get()); }
    QString error() const { return QString::fromStdString(center_.error.get().value_or("")); }

    Q_INVOKABLE void chooseFolder() { center_.chooseFolder(); }
    Q_INVOKABLE void setEnabled(bool on) { center_.setEnabled(on); }
    Q_INVOKABLE void checkNow() { center_.checkNow(); }

signals:
    void changed();

private:
    RecorderCloudCenter& center_;
    Subscriptions subscriptions_;
};

}  // namespace nolt

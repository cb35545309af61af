// The Devices tab of the Settings window (App.settings.devices), over the recorder devices
// center: the switch for local handoff with its status, "Pair a recorder", the invitation (its
// link for the QR code and to copy, the six-digit code, "Cancel"), the words to confirm with the
// recorder's name, the paired recorders with "Unpair", and the center's error. It keeps no state
// of its own; every change goes through the center. Changes come with changed().
//
// Threads: the main thread. The center must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/recorder/RecorderDevicesCenter.h"
#include "app/recorder/qt/PairedRecorderValue.h"
#include "app/recorder/qt/RecorderDevicesTexts.h"

namespace nolt {

class RecorderDevicesFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.devices.")
    Q_PROPERTY(nolt::RecorderDevicesTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool pairing READ pairing NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(bool confirming READ confirming NOTIFY changed)
    Q_PROPERTY(QString words READ words NOTIFY changed)
    Q_PROPERTY(QString incomingName READ incomingName NOTIFY changed)
    Q_PROPERTY(QList<nolt::PairedRecorderValue> recorders READ recorders NOTIFY changed)

public:
    explicit RecorderDevicesFacade(RecorderDevicesCenter& center, QObject* parent = nullptr);

    RecorderDevicesTexts texts() const;
    bool enabled() const { return center_.devices.get().enabled; }
    QString status() const { return QString::fromStdString(center_.status.get()); }
    QString error() const { return QString::fromStdString(center_.error.get().value_or("")); }
    bool pairing() const { return center_.invitation.get().has_value(); }
    QString code() const;
    QString link() const { return QString::fromStdString(center_.pairingLink().value_or("")); }
    bool confirming() const { return center_.confirmation.get().has_value(); }
    QString words() const { return QString::fromStdString(center_.confirmation.get().value_or("")); }
    // "Recorder" when the recorder gave no name.
    QString incomingName() const;
    QList<PairedRecorderValue> recorders() const;

    Q_INVOKABLE void setEnabled(bool on) { center_.setEnabled(on); }
    Q_INVOKABLE void beginPairing() { center_.beginPairing(); }
    Q_INVOKABLE void cancelPairing() { center_.cancelPairing(); }
    // Puts the link on the clipboard as plain text; nothing without a link.
    Q_INVOKABLE void copyLink() const;
    Q_INVOKABLE void answerWords(bool match) { center_.answerWords(match); }
    Q_INVOKABLE void forget(const QString& id);
    Q_INVOKABLE void importAgain() { center_.importAgain(); }

signals:
    void changed();

private:
    RecorderDevicesCenter& center_;
    Subscriptions subscriptions_;
};

}  // namespace nolt

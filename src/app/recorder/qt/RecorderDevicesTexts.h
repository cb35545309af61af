// The fixed texts of the Devices tab's recorder sections, by what they name: the heading and
// introduction, the switch, pairing (its heading, QR code, help, code, expiry, copy and cancel),
// the words to confirm with their answers, and the paired recorders with "Unpair" and
// importing again.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct RecorderDevicesTexts {
    Q_GADGET
    QML_VALUE_TYPE(recorderDevicesTexts)
    Q_PROPERTY(QString recorderHeading MEMBER recorderHeading)
    Q_PROPERTY(QString introduction MEMBER introduction)
    Q_PROPERTY(QString enableTitle MEMBER enableTitle)
    Q_PROPERTY(QString pairTitle MEMBER pairTitle)
    Q_PROPERTY(QString pairingHeading MEMBER pairingHeading)
    Q_PROPERTY(QString qrName MEMBER qrName)
    Q_PROPERTY(QString pairingHelp MEMBER pairingHelp)
    Q_PROPERTY(QString codeName MEMBER codeName)
    Q_PROPERTY(QString expiryHelp MEMBER expiryHelp)
    Q_PROPERTY(QString copyTitle MEMBER copyTitle)
    Q_PROPERTY(QString cancelTitle MEMBER cancelTitle)
    Q_PROPERTY(QString confirmHeading MEMBER confirmHeading)
    Q_PROPERTY(QString acceptTitle MEMBER acceptTitle)
    Q_PROPERTY(QString rejectTitle MEMBER rejectTitle)
    Q_PROPERTY(QString pairedHeading MEMBER pairedHeading)
    Q_PROPERTY(QString noRecorders MEMBER noRecorders)
    Q_PROPERTY(QString unpairTitle MEMBER unpairTitle)
    Q_PROPERTY(QString importAgainTitle MEMBER importAgainTitle)
    Q_PROPERTY(QString pairedHelp MEMBER pairedHelp)
public:
    QString recorderHeading;
    QString introduction;
    QString enableTitle;
    QString pairTitle;
    QString pairingHeading;
    QString qrName;
    QString pairingHelp;
    QString codeName;
    QString expiryHelp;
    QString copyTitle;
    QString cancelTitle;
    QString confirmHeading;
    QString acceptTitle;
    QString rejectTitle;
    QString pairedHeading;
    QString noRecorders;
    QString unpairTitle;
    QString importAgainTitle;
    QString pairedHelp;

    bool operator==(const RecorderDevicesTexts&) const = default;
};

}  // namespace nolt

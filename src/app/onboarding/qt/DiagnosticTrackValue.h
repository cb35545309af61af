// One track's row of the audio check sheet: its source ("microphone" or "system"), title,
// symbol and tone ("green", "orange" or "secondary"), its play button's label (empty without a
// saved test track), what was found, the advice with its settings button (label and section,
// empty without one) and the measurement line.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct DiagnosticTrackValue {
    Q_GADGET
    QML_VALUE_TYPE(diagnosticTrackValue)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tone MEMBER tone)
    Q_PROPERTY(QString playButton MEMBER playButton)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString advice MEMBER advice)
    Q_PROPERTY(QString settingsLabel MEMBER settingsLabel)
    Q_PROPERTY(QString settingsSection MEMBER settingsSection)
    Q_PROPERTY(QString measurement MEMBER measurement)
public:
    QString source;
    QString title;
    QString symbol;
    QString tone;
    QString playButton;
    QString status;
    QString advice;
    QString settingsLabel;
    QString settingsSection;
    QString measurement;

    bool operator==(const DiagnosticTrackValue&) const = default;
};

}  // namespace nolt

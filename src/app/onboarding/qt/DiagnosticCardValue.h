// One orange warning card of the audio check sheet: its title, what happened, the next step,
// and the settings button's label and section (both empty without one).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct DiagnosticCardValue {
    Q_GADGET
    QML_VALUE_TYPE(diagnosticCardValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString nextStep MEMBER nextStep)
    Q_PROPERTY(QString settingsLabel MEMBER settingsLabel)
    Q_PROPERTY(QString settingsSection MEMBER settingsSection)
public:
    QString title;
    QString detail;
    QString nextStep;
    QString settingsLabel;
    QString settingsSection;

    bool operator==(const DiagnosticCardValue&) const = default;
};

}  // namespace nolt

// One connected calendar account of the "Calendars" section: its label and subtitle, its
// problem with whether to offer "Connect again" or "Try again", the note under its calendars,
// the disconnect question, and the calendars to choose.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/calendar/qt/CalendarChoiceValue.h"

namespace nolt {

struct CalendarAccountValue {
    Q_GADGET
    QML_VALUE_TYPE(calendarAccountValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString problem MEMBER problem)
    Q_PROPERTY(bool reconnect MEMBER reconnect)
    Q_PROPERTY(bool tryAgain MEMBER tryAgain)
    Q_PROPERTY(QString choiceNote MEMBER choiceNote)
    Q_PROPERTY(QString disconnectTitle MEMBER disconnectTitle)
    Q_PROPERTY(QString disconnectMessage MEMBER disconnectMessage)
    Q_PROPERTY(QList<nolt::CalendarChoiceValue> calendars MEMBER calendars)
public:
    QString id;
    QString label;
    QString subtitle;
    QString problem;
    bool reconnect = false;
    bool tryAgain = false;
    QString choiceNote;
    QString disconnectTitle;
    QString disconnectMessage;
    QList<CalendarChoiceValue> calendars;

    bool operator==(const CalendarAccountValue&) const = default;
};

}  // namespace nolt

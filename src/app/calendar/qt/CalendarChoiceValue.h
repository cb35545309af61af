// One calendar of a connected account under "Choose calendars": its id, name and whether its
// events are shown.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CalendarChoiceValue {
    Q_GADGET
    QML_VALUE_TYPE(calendarChoiceValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool selected MEMBER selected)
public:
    QString id;
    QString name;
    bool selected = false;

    bool operator==(const CalendarChoiceValue&) const = default;
};

}  // namespace nolt

// One passage the shown person spoke: its words and the meeting it comes from.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PersonPassageValue {
    Q_GADGET
    QML_VALUE_TYPE(personPassageValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString meetingTitle MEMBER meetingTitle)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
public:
    QString text;
    QString meetingTitle;
    QString meetingID;

    bool operator==(const PersonPassageValue&) const = default;
};

}  // namespace nolt

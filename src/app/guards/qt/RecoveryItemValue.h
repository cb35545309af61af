// One card of the recording recovery window, for QML: the meeting's title and date, the item's
// heading, detail and counts, and its processing button's title, state and help.
#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct RecoveryItemValue {
    Q_GADGET
    QML_VALUE_TYPE(recoveryItemValue)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
    Q_PROPERTY(QString meetingTitle MEMBER meetingTitle)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString counts MEMBER counts)
    Q_PROPERTY(QString processTitle MEMBER processTitle)
    Q_PROPERTY(bool canProcess MEMBER canProcess)
    Q_PROPERTY(QString processHelp MEMBER processHelp)
    Q_PROPERTY(QString description MEMBER description)
public:
    QString meetingID;
    QString meetingTitle;
    QString date;
    bool attention = false;
    QString title;
    QString detail;
    // "1 saved · 0 unavailable · 2 removed".
    QString counts;
    // "Process saved audio", "Retry notes" or "Create notes".
    QString processTitle;
    bool canProcess = false;
    QString processHelp;
    // Which providers a run uses, shown while it can run; else empty.
    QString description;

    bool operator==(const RecoveryItemValue&) const = default;
};

}  // namespace nolt

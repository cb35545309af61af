// One follow-up on a related meeting's card, to tick off: the meeting's id and the follow-up's
// key (as setFollowUpDone() takes them), its text and whether it is done.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CardFollowUpValue {
    Q_GADGET
    QML_VALUE_TYPE(cardFollowUpValue)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool done MEMBER done)
public:
    QString meetingID;
    QString key;
    QString text;
    bool done = false;

    bool operator==(const CardFollowUpValue&) const = default;
};

}  // namespace nolt

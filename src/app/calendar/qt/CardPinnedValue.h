// One pinned passage on a related meeting's card: the meeting's and the passage's ids (as
// play() takes them) and its words.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CardPinnedValue {
    Q_GADGET
    QML_VALUE_TYPE(cardPinnedValue)
    Q_PROPERTY(QString meetingID MEMBER meetingID)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
public:
    QString meetingID;
    QString id;
    QString text;

    bool operator==(const CardPinnedValue&) const = default;
};

}  // namespace nolt

// One speaker of the meeting for the speaker filter: the identifier, name and passage count.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SpeakerValue {
    Q_GADGET
    QML_VALUE_TYPE(speakerValue)
    Q_PROPERTY(QString speakerID MEMBER speakerID)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
public:
    QString speakerID;
    QString name;
    int count = 0;

    bool operator==(const SpeakerValue&) const = default;
};

}  // namespace nolt

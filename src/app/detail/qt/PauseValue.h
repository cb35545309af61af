// A pause of the recording before a passage: its identifier, text and accessible name.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PauseValue {
    Q_GADGET
    QML_VALUE_TYPE(pauseValue)
    Q_PROPERTY(QString pauseID MEMBER pauseID)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
public:
    QString pauseID;
    QString text;
    QString accessibleName;

    bool operator==(const PauseValue&) const = default;
};

}  // namespace nolt

// One way of the AI chooser: its name, title and promise, whether that promise keeps everything
// on this computer, and whether it is in use, open and the recommended one.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct AIPathValue {
    Q_GADGET
    QML_VALUE_TYPE(aiPathValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString promise MEMBER promise)
    Q_PROPERTY(bool local MEMBER local)
    Q_PROPERTY(bool inUse MEMBER inUse)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(bool recommended MEMBER recommended)
public:
    QString name;
    QString title;
    QString promise;
    bool local = false;
    bool inUse = false;
    bool open = false;
    bool recommended = false;

    bool operator==(const AIPathValue&) const = default;
};

}  // namespace nolt

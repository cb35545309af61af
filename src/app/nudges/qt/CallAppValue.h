// One call app of the "Calls" section: its stored kind (as setAppOn() takes it), its name and
// the note under its switch.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CallAppValue {
    Q_GADGET
    QML_VALUE_TYPE(callAppValue)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString note MEMBER note)
public:
    QString kind;
    QString name;
    QString note;

    bool operator==(const CallAppValue&) const = default;
};

}  // namespace nolt

// One track of a running recording's live line: its name, state, tint and help.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct TrackValue {
    Q_GADGET
    QML_VALUE_TYPE(trackValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString tint MEMBER tint)
    Q_PROPERTY(QString help MEMBER help)
public:
    QString name;
    QString state;
    QString tint;
    QString help;

    bool operator==(const TrackValue&) const = default;
};

}  // namespace nolt

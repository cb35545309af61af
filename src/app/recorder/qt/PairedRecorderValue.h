// One paired recorder of the Devices tab: its id (as forget() takes it) and its name.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PairedRecorderValue {
    Q_GADGET
    QML_VALUE_TYPE(pairedRecorderValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString id;
    QString name;

    bool operator==(const PairedRecorderValue&) const = default;
};

}  // namespace nolt

// One downloaded note-writing model of the "Private AI models" section: its id (as
// askToDelete() takes it), name, size on disk and whether it writes the notes now.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PrivateModelRowValue {
    Q_GADGET
    QML_VALUE_TYPE(privateModelRowValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(bool inUse MEMBER inUse)
public:
    QString id;
    QString name;
    QString size;
    bool inUse = false;

    bool operator==(const PrivateModelRowValue&) const = default;
};

}  // namespace nolt

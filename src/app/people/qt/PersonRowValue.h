// One row of the People browser: the person's id and name, and the caption counting their
// linked conversations.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PersonRowValue {
    Q_GADGET
    QML_VALUE_TYPE(personRowValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString caption MEMBER caption)
public:
    QString id;
    QString name;
    QString caption;

    bool operator==(const PersonRowValue&) const = default;
};

}  // namespace nolt

// One finding of the AI health check: its identifier, title, status ("ok", "warning" or
// "problem"), detail, and the labels of its fixes, the first prominent.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct AIHealthValue {
    Q_GADGET
    QML_VALUE_TYPE(aiHealthValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QStringList fixes MEMBER fixes)
public:
    QString id;
    QString title;
    QString status;
    QString detail;
    QStringList fixes;

    bool operator==(const AIHealthValue&) const = default;
};

}  // namespace nolt

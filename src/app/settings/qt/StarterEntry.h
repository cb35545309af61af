// A starter template of the browser's list: its identifier, title and symbol name.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StarterEntry {
    Q_GADGET
    QML_VALUE_TYPE(starterEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
public:
    QString id;
    QString title;
    QString symbol;

    bool operator==(const StarterEntry&) const = default;
};

}  // namespace nolt

// The header's More menu: its button's title, symbol and help, and its entries.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ActionEntry.h"

namespace nolt {

struct MoreMenuValue {
    Q_GADGET
    QML_VALUE_TYPE(moreMenuValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QList<nolt::ActionEntry> items MEMBER items)
public:
    QString title;
    QString symbol;
    QString help;
    QList<ActionEntry> items;

    bool operator==(const MoreMenuValue&) const = default;
};

}  // namespace nolt

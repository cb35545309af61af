// The header's folder menu: its button's label, symbol, name and help, and its entries.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ActionEntry.h"

namespace nolt {

struct FolderMenuValue {
    Q_GADGET
    QML_VALUE_TYPE(folderMenuValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
    Q_PROPERTY(QString help MEMBER help)
    Q_PROPERTY(QList<nolt::ActionEntry> items MEMBER items)
public:
    QString label;
    QString symbol;
    QString accessibleName;
    QString help;
    QList<ActionEntry> items;

    bool operator==(const FolderMenuValue&) const = default;
};

}  // namespace nolt

// The header's tags: the chips, the symbols, and the add field's placeholder, width, name and help.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "TagValue.h"

namespace nolt {

struct TagsValue {
    Q_GADGET
    QML_VALUE_TYPE(tagsValue)
    Q_PROPERTY(QList<nolt::TagValue> tags MEMBER tags)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString removeSymbol MEMBER removeSymbol)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(double fieldWidth MEMBER fieldWidth)
    Q_PROPERTY(QString fieldAccessibleName MEMBER fieldAccessibleName)
    Q_PROPERTY(QString help MEMBER help)
public:
    QList<TagValue> tags;
    QString symbol;
    QString removeSymbol;
    QString placeholder;
    double fieldWidth = 64;
    QString fieldAccessibleName;
    QString help;

    bool operator==(const TagsValue&) const = default;
};

}  // namespace nolt

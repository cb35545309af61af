// One tag chip of the header: its text and its remove button's help and name.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct TagValue {
    Q_GADGET
    QML_VALUE_TYPE(tagValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString removeHelp MEMBER removeHelp)
    Q_PROPERTY(QString removeAccessibleName MEMBER removeAccessibleName)
public:
    QString text;
    QString removeHelp;
    QString removeAccessibleName;

    bool operator==(const TagValue&) const = default;
};

}  // namespace nolt

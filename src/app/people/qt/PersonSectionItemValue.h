// One reviewed item of a person's preparation section: its text, its planning line, and the
// source it opens; `section` is the key openItem() is given back with the item's index.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PersonSectionItemValue {
    Q_GADGET
    QML_VALUE_TYPE(personSectionItemValue)
    Q_PROPERTY(QString section MEMBER section)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString planning MEMBER planning)
    Q_PROPERTY(QString source MEMBER source)
public:
    QString section;
    QString text;
    QString planning;
    QString source;

    bool operator==(const PersonSectionItemValue&) const = default;
};

}  // namespace nolt

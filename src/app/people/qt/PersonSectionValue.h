// One section of a person's preparation ("decisions", "pending" or "questions"): its title,
// its items, and the text shown while it has none.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/people/qt/PersonSectionItemValue.h"

namespace nolt {

struct PersonSectionValue {
    Q_GADGET
    QML_VALUE_TYPE(personSectionValue)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QList<nolt::PersonSectionItemValue> items MEMBER items)
    Q_PROPERTY(QString empty MEMBER empty)
public:
    QString key;
    QString title;
    QList<PersonSectionItemValue> items;
    QString empty;

    bool operator==(const PersonSectionValue&) const = default;
};

}  // namespace nolt

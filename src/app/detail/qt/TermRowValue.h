// One term note of the rough notes: its identifier and text.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct TermRowValue {
    Q_GADGET
    QML_VALUE_TYPE(termRowValue)
    Q_PROPERTY(QString termID MEMBER termID)
    Q_PROPERTY(QString text MEMBER text)
public:
    QString termID;
    QString text;

    bool operator==(const TermRowValue&) const = default;
};

}  // namespace nolt

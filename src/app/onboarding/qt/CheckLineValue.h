// A line of the audio check step (an error or a notice of the report): its text, symbol name and
// tone ("confirmed", "caution" or "secondary").
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct CheckLineValue {
    Q_GADGET
    QML_VALUE_TYPE(checkLineValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tone MEMBER tone)
public:
    QString text;
    QString symbol;
    QString tone;

    bool operator==(const CheckLineValue&) const = default;
};

}  // namespace nolt

// A row of the recording setup page's sources card (the microphone, the computer's sound): its
// number, title, symbol, short status, sentence and whether it is ready.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SetupSourceRowValue {
    Q_GADGET
    QML_VALUE_TYPE(setupSourceRowValue)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(bool ready MEMBER ready)
public:
    QString number;
    QString title;
    QString symbol;
    QString status;
    QString detail;
    bool ready = false;

    bool operator==(const SetupSourceRowValue&) const = default;
};

}  // namespace nolt

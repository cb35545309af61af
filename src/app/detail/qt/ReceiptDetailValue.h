// One line of a recording receipt's details: its symbol, text and whether it is emphasised.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct ReceiptDetailValue {
    Q_GADGET
    QML_VALUE_TYPE(receiptDetailValue)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool emphasised MEMBER emphasised)
public:
    QString symbol;
    QString text;
    bool emphasised = false;

    bool operator==(const ReceiptDetailValue&) const = default;
};

}  // namespace nolt

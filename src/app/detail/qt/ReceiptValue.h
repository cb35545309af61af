// The receipt of a meeting's newest recording run: its headline, track summary, symbol and tone,
// and its details with whether they show at first.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ReceiptDetailValue.h"

namespace nolt {

struct ReceiptValue {
    Q_GADGET
    QML_VALUE_TYPE(receiptValue)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString trackSummary MEMBER trackSummary)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString tone MEMBER tone)
    Q_PROPERTY(bool hasDetails MEMBER hasDetails)
    Q_PROPERTY(bool openByDefault MEMBER openByDefault)
    Q_PROPERTY(QList<nolt::ReceiptDetailValue> details MEMBER details)
public:
    QString headline;
    QString trackSummary;
    QString symbol;
    QString tone;
    bool hasDetails = false;
    bool openByDefault = false;
    QList<ReceiptDetailValue> details;

    bool operator==(const ReceiptValue&) const = default;
};

}  // namespace nolt

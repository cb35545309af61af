// One item of the project history sheet: its kind's title, its status (actions only), date,
// text, planning line and source.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct HistoryRowValue {
    Q_GADGET
    QML_VALUE_TYPE(historyRowValue)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString planning MEMBER planning)
    Q_PROPERTY(QString source MEMBER source)
public:
    QString kind;
    QString status;
    QString date;
    QString text;
    QString planning;
    QString source;

    bool operator==(const HistoryRowValue&) const = default;
};

}  // namespace nolt

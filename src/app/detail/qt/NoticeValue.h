// A notice of the recording block: its text and symbol.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct NoticeValue {
    Q_GADGET
    QML_VALUE_TYPE(noticeValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString symbol MEMBER symbol)
public:
    QString text;
    QString symbol;

    bool operator==(const NoticeValue&) const = default;
};

}  // namespace nolt

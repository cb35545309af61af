// One audio clip of the sharing copy: the passage's segment id, its headline ("Audio 1 · 00:05–00:12
// in Microphone") and its words.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct StoryCopyPassageValue {
    Q_GADGET
    QML_VALUE_TYPE(storyCopyPassageValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString text MEMBER text)
public:
    QString id;
    QString headline;
    QString text;

    bool operator==(const StoryCopyPassageValue&) const = default;
};

}  // namespace nolt

// A local writer the private setup offers: its identifier, label, whether it is chosen and can be
// chosen, and the note when it does not fit on the disk (empty when it does).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct WriterOptionValue {
    Q_GADGET
    QML_VALUE_TYPE(writerOptionValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool chosen MEMBER chosen)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(QString noSpace MEMBER noSpace)
public:
    QString id;
    QString label;
    bool chosen = false;
    bool enabled = false;
    QString noSpace;

    bool operator==(const WriterOptionValue&) const = default;
};

}  // namespace nolt

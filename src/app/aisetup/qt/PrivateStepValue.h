// A step of the private setup's progress: its title, state ("pending", "running", "done" or a
// failure), detail, and its fraction done (-1 when none is known).
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PrivateStepValue {
    Q_GADGET
    QML_VALUE_TYPE(privateStepValue)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(double fraction MEMBER fraction)
public:
    QString title;
    QString state;
    QString detail;
    double fraction = -1;

    bool operator==(const PrivateStepValue&) const = default;
};

}  // namespace nolt

// A button of the setup flow's footer: its label, the action it presses, and whether it is
// prominent, enabled and the default.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SetupButtonValue {
    Q_GADGET
    QML_VALUE_TYPE(setupButtonValue)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int action MEMBER action)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
public:
    QString label;
    int action = 0;
    bool prominent = false;
    bool enabled = false;
    bool isDefault = false;

    bool operator==(const SetupButtonValue&) const = default;
};

}  // namespace nolt

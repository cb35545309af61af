// A button of the private setup's progress: the action it presses, its title, and whether it is
// prominent or a link.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct PrivateButtonValue {
    Q_GADGET
    QML_VALUE_TYPE(privateButtonValue)
    Q_PROPERTY(int action MEMBER action)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool prominent MEMBER prominent)
    Q_PROPERTY(bool link MEMBER link)
public:
    int action = 0;
    QString title;
    bool prominent = false;
    bool link = false;

    bool operator==(const PrivateButtonValue&) const = default;
};

}  // namespace nolt

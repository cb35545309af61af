// One calendar sign-in button of the "Calendars" section: the provider kind connectSignIn()
// takes, its title and its help.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SignInButtonValue {
    Q_GADGET
    QML_VALUE_TYPE(signInButtonValue)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString help MEMBER help)
public:
    QString kind;
    QString title;
    QString help;

    bool operator==(const SignInButtonValue&) const = default;
};

}  // namespace nolt

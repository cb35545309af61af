// One tab of the Settings window as its tab bar shows it: the name the window opens it by
// ("ai", "privacy", ...), its title and its theme icon.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SettingsTabValue {
    Q_GADGET
    QML_VALUE_TYPE(settingsTabValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString icon MEMBER icon)
public:
    QString name;
    QString title;
    QString icon;

    bool operator==(const SettingsTabValue&) const = default;
};

}  // namespace nolt

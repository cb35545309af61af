// One subscription tool's row of the subscription panel: its headline, status symbol
// ("signedIn", "checking", "notInstalled" or "caution"), whether it writes the notes now and
// whether "Use for notes" is enabled (with the name a screen reader says for it, which names
// the tool), the guidance, the commands to run with their copy
// buttons, and whether the install guide link shows.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct SubscriptionRowValue {
    Q_GADGET
    QML_VALUE_TYPE(subscriptionRowValue)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString headline MEMBER headline)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(bool writing MEMBER writing)
    Q_PROPERTY(bool usable MEMBER usable)
    Q_PROPERTY(QString useName MEMBER useName)
    Q_PROPERTY(QString guidance MEMBER guidance)
    Q_PROPERTY(QStringList commands MEMBER commands)
    Q_PROPERTY(bool installGuide MEMBER installGuide)
public:
    QString name;
    QString headline;
    QString symbol;
    bool writing = false;
    bool usable = false;
    QString useName;
    QString guidance;
    QStringList commands;
    bool installGuide = false;

    bool operator==(const SubscriptionRowValue&) const = default;
};

}  // namespace nolt

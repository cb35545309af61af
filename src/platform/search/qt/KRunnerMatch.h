// The values of org.kde.krunner1 as QtDBus marshals them: one match "(sssida{sv})" (id, text,
// icon name, category relevance, relevance, properties) and one action "(sss)" (id, text,
// icon name). registerTypes() must run before an adaptor is exported. Plain values.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace nolt {

struct KRunnerMatch {
    QString id;
    QString text;
    QString iconName;
    int categoryRelevance = 0;
    double relevance = 0;
    QVariantMap properties;

    static void registerTypes();
};

struct KRunnerAction {
    QString id;
    QString text;
    QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action);

}  // namespace nolt

Q_DECLARE_METATYPE(nolt::KRunnerMatch)
Q_DECLARE_METATYPE(nolt::KRunnerAction)

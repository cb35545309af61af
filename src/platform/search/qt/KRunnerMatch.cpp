/*
 * Registers the search value types with QtDBus and converts matches and actions to and from D-Bus
 * structures; each reader takes the fields in the order its writer puts them.
 */
#include "platform/search/qt/KRunnerMatch.h"

#include <QDBusMetaType>

namespace nolt {

void KRunnerMatch::registerTypes() {
    // The lists need their own registration because the adaptor slots return lists;
    // QList<QVariantMap> is what the GNOME adaptor returns for metas.
    qDBusRegisterMetaType<KRunnerMatch>();
    qDBusRegisterMetaType<QList<KRunnerMatch>>();
    qDBusRegisterMetaType<KRunnerAction>();
    qDBusRegisterMetaType<QList<KRunnerAction>>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match) {
    argument.beginStructure();
    // The write order fixes the D-Bus signature, so moving a field here breaks both operator>>
    // below and the layout KRunner expects.
    argument << match.id << match.text << match.iconName << match.categoryRelevance << match.relevance
             << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.categoryRelevance >> match.relevance >>
        match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

}  // namespace nolt

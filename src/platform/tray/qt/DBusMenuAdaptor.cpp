/*
 * Answers a menu host's D-Bus calls from the tray's current entries. Nothing is cached here:
 * layouts and properties are built from tray_.menu() on each call, and layouts carry the tray's
 * revision number. Clicks go the other way, from Event to the tray's choose().
 */
#include "platform/tray/qt/DBusMenuAdaptor.h"

#include "platform/tray/qt/StatusNotifierTray.h"

namespace nolt {

DBusMenuAdaptor::DBusMenuAdaptor(QObject* object, StatusNotifierTray& tray)
    : QDBusAbstractAdaptor(object), tray_(tray) {}

// The id must be 0 or that of an existing entry; the callers check this, and entry n has id n + 1.
// Properties left out take the protocol's defaults, such as enabled and visible.
QVariantMap DBusMenuAdaptor::propertiesOf(int id) const {
    QVariantMap properties;
    if (id == 0) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return properties;
    }
    const TrayMenuEntry& entry = tray_.menu().at(id - 1);
    if (entry.kind == TrayMenuEntry::Kind::separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    // Menus take "_" as the mnemonic mark; a label shows as written.
    QString label = entry.label;
    // replace() changes the string in place, so it works on a copy of the entry's label: "a_b"
    // goes out as "a__b".
    properties.insert(QStringLiteral("label"), label.replace(QLatin1Char('_'), QStringLiteral("__")));
    if (entry.kind == TrayMenuEntry::Kind::text || !entry.enabled) properties.insert(QStringLiteral("enabled"), false);
    if (!entry.shortcut.isEmpty()) {
        const QKeySequence keys(entry.shortcut, QKeySequence::PortableText);
        properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(dbusMenuShortcut(keys)));
    }
    return properties;
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList&, DBusMenuNode& layout) {
    layout = DBusMenuNode{parentId, QVariantMap(), {}};
    const bool knownItem = parentId > 0 && parentId <= tray_.menu().size();
    // An unknown id gets an empty node with the current revision, not a D-Bus error.
    if (parentId != 0 && !knownItem) return tray_.revision();
    layout.properties = propertiesOf(parentId);
    // A depth of 0 asks for the item alone and -1 for all levels. With a single level under the
    // root, any depth but 0 gives the same children.
    if (parentId == 0 && recursionDepth != 0) {
        for (int id = 1; id <= tray_.menu().size(); ++id)
            layout.children.push_back(DBusMenuNode{id, propertiesOf(id), {}});
    }
    return tray_.revision();
}

DBusMenuItemPropertiesList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids, const QStringList&) {
    DBusMenuItemPropertiesList items;
    for (int id : ids) {
        // Unknown ids are skipped, so the answer can be shorter than the request.
        if (id < 0 || id > tray_.menu().size()) continue;
        items.push_back(DBusMenuItemProperties{id, propertiesOf(id)});
    }
    return items;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
    // A D-Bus variant cannot be empty, so an unknown item or property is answered with an empty
    // string.
    if (id < 0 || id > tray_.menu().size()) return QDBusVariant(QVariant(QString()));
    return QDBusVariant(propertiesOf(id).value(name, QString()));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    // Hover, opened and closed events are ignored, and so is a click on the root.
    if (eventId != QLatin1String("clicked") || id <= 0 || id > tray_.menu().size()) return;
    tray_.choose(id - 1);
}

// False tells the host that the layout it has needs no refresh before the menu opens.
bool DBusMenuAdaptor::AboutToShow(int) { return false; }

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
    idErrors.clear();
    return {};
}

}  // namespace nolt

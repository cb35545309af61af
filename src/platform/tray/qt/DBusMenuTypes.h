// The values of the StatusNotifierItem and com.canonical.dbusmenu interfaces as QtDBus marshals
// them: an icon pixmap "(iiay)" (ARGB32 in network byte order), a tool tip "(sa(iiay)ss)", a
// menu layout node "(ia{sv}av)" whose children are nodes wrapped in variants, and the
// properties of one item "(ia{sv})", and an item's keys "aas" (one list a key press: the
// modifiers "Control", "Alt", "Shift", "Super", then the key). registerTypes() must run before
// an adaptor is exported.
// Plain values.
#pragma once

#include <QDBusArgument>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace nolt {

struct TrayPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;

    static TrayPixmap of(const QImage& image);
};
using TrayPixmaps = QList<TrayPixmap>;

struct TrayToolTip {
    QString iconName;
    TrayPixmaps pixmaps;
    QString title;
    QString text;
};

struct DBusMenuNode {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuNode> children;
};

struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

using DBusMenuShortcut = QList<QStringList>;
DBusMenuShortcut dbusMenuShortcut(const QKeySequence& keys);

void registerTrayTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const TrayPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, TrayPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const TrayToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, TrayToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuNode& node);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuNode& node);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);

}  // namespace nolt

Q_DECLARE_METATYPE(nolt::TrayPixmap)
Q_DECLARE_METATYPE(nolt::TrayToolTip)
Q_DECLARE_METATYPE(nolt::DBusMenuNode)
Q_DECLARE_METATYPE(nolt::DBusMenuItemProperties)

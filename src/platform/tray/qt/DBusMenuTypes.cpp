/*
 * Converts images and key sequences into the shapes that tray hosts expect, and defines how the
 * tray and menu structures are written to and read from D-Bus. Each pair of stream operators must
 * handle the same fields in the same order, since that order is the structure's layout on the
 * wire. registerTrayTypes makes the operators known to Qt and has to run before such values are
 * sent or received.
 */
#include "platform/tray/qt/DBusMenuTypes.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QtEndian>

namespace nolt {

TrayPixmap TrayPixmap::of(const QImage& image) {
    // Gives every source format one 32-bit layout with alpha not multiplied in, so the loop below
    // can read whole pixels. A null image yields a width and height of 0 and no bytes.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TrayPixmap pixmap{argb.width(), argb.height(), QByteArray()};
    // Widened before multiplying, so the byte count is not worked out in int.
    pixmap.argb.resize(static_cast<qsizetype>(argb.width()) * argb.height() * 4);
    char* out = pixmap.argb.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Writes the bytes as A, R, G, B on any machine: a pixel 0x80FF0000 becomes 80 FF 00
            // 00. A plain memory copy would reverse them on little-endian processors.
            qToBigEndian(line[x], out);
            out += 4;
        }
    }
    return pixmap;
}

// Gives one list of names per key press, modifiers first: Ctrl+Shift+S becomes one press of
// "Control", "Shift", "S". An empty sequence gives an empty list.
DBusMenuShortcut dbusMenuShortcut(const QKeySequence& keys) {
    DBusMenuShortcut presses;
    for (int at = 0; at < keys.count(); ++at) {
        const QKeyCombination press = keys[at];
        const Qt::KeyboardModifiers modifiers = press.keyboardModifiers();
        QStringList names;
        if (modifiers & Qt::MetaModifier) names << QStringLiteral("Super");
        if (modifiers & Qt::ControlModifier) names << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier) names << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier) names << QStringLiteral("Shift");
        // Only the bare key is turned into text, because the modifiers are already in the list.
        QString key = QKeySequence(press.key()).toString(QKeySequence::PortableText);
        // The two keys whose names are the separator and a modifier mark.
        if (key == QLatin1String("+")) key = QStringLiteral("plus");
        if (key == QLatin1String("-")) key = QStringLiteral("minus");
        names << key;
        presses << names;
    }
    return presses;
}

// The lists are registered as well as their elements, because Qt looks up each type that it
// marshals by itself.
void registerTrayTypes() {
    qDBusRegisterMetaType<TrayPixmap>();
    qDBusRegisterMetaType<TrayPixmaps>();
    qDBusRegisterMetaType<TrayToolTip>();
    qDBusRegisterMetaType<DBusMenuNode>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuShortcut>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const TrayPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TrayPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TrayToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TrayToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuNode& node) {
    argument.beginStructure();
    argument << node.id << node.properties;
    // Children travel as an array of variants, because a D-Bus signature cannot describe a
    // structure that contains itself. Putting a child into a variant calls this operator again for
    // its own children.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuNode& child : node.children) argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuNode& node) {
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    // Clears what the node held before, so reading into a used node does not add to its old
    // children.
    node.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant wrapped;
        argument >> wrapped;
        // Qt leaves a structure inside a variant undecoded, as a QDBusArgument. Reading the child
        // from it calls this operator again, down to nodes without children.
        const QDBusArgument inner = wrapped.variant().value<QDBusArgument>();
        DBusMenuNode child;
        inner >> child;
        node.children.push_back(child);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// The id goes first so that the receiver can match the properties to an item, whatever was left
// out of the list.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

}  // namespace nolt

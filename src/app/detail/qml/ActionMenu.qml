// A menu of the actionEntry values a facade lists (key, title, symbol, help, enabled,
// destructive, separatorBefore, and for a choice or a switch `checked`, a switch also
// `checkable`); choosing one emits chosen(key). Entries are made again only when their number
// changes, and otherwise follow their list in place.
import QtQuick
import QtQuick.Controls
import Nolt

Menu {
    id: menu
    property list<actionEntry> items
    // Entries show a check mark when they carry `checked`.
    property bool checkable: false
    signal chosen(string key)

    // As wide as its widest entry, so no title is cut short (the style's menus keep a fixed width).
    width: {
        let widest = implicitWidth
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item) widest = Math.max(widest, item.implicitWidth + leftPadding + rightPadding)
        }
        return widest
    }

    Instantiator {
        model: menu.items ? menu.items.length : 0
        delegate: MenuItem {
            required property int index
            // Bindings may run after the menu went while the entries are being taken down: an
            // entry past the list's end reads as a blank one.
            property actionEntry blank
            readonly property actionEntry entry: menu?.items?.[index] ?? blank
            // The line added before the entry, which goes with it.
            property MenuSeparator separatorLine: null
            objectName: "menu_" + entry.key
            text: (entry.symbol ? entry.symbol + "  " + entry.title : entry.title).replace(/&/g, "&&")
            // A screen reader reads the title, not the symbol drawn before it.
            Accessible.name: entry.title
            enabled: entry.enabled
            checkable: (menu?.checkable ?? false) || entry.checkable
            checked: entry.checked
            palette.windowText: entry.destructive ? "#c23b32" : (menu?.palette.windowText ?? "black")
            ToolTip.visible: hovered && entry.help !== ""
            ToolTip.text: entry.help
        }
        onObjectAdded: (index, object) => {
            // A count only grows or shrinks at its end: entries are appended.
            if (menu.items[index].separatorBefore) {
                const line = separator.createObject(null)
                menu.addItem(line)
                object.separatorLine = line
            }
            menu.addItem(object)
            object.triggered.connect(() => menu.chosen(object.entry.key))
        }
        onObjectRemoved: (index, object) => {
            menu.removeItem(object)
            const line = object.separatorLine
            if (line) {
                menu.removeItem(line)
                line.destroy()
            }
        }
    }

    Component {
        id: separator
        MenuSeparator {}
    }
}

// A menu of the menu bar: as wide as its widest entry, so that each title stays whole beside
// the keys at the entry's right end.
import QtQuick
import QtQuick.Controls

Menu {
    id: menu

    contentWidth: {
        let widest = 0
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            // An entry of a command this build does not offer takes no room.
            if (entry && entry.shown !== false) widest = Math.max(widest, entry.implicitWidth)
        }
        return widest
    }
}

// A sheet or dialog over a window, the one keyboard rule of them all: when it opens it takes the
// focus (its first control, unless a control of its own took it first; each later opening the
// same control again, not the one the person left it on), Tab and Shift+Tab go round its own
// controls only, Escape closes it where its close policy allows, and when it closes the focus
// goes back to the control that had it when it opened, if that can still take it. A sheet fits
// the window it opens in: it asks for its size through fittedWidth() and fittedHeight(), which
// give it what it wants where the window has room and else the room there is (a sheet that asks
// for nothing gets its content's size so fitted), and a sheet whose content can be taller holds
// that content in a FocusScrollView, under or above a fixed row of its buttons.
import QtQuick
import QtQuick.Controls

Dialog {
    id: sheet

    // What had the keyboard focus when the sheet was asked to open.
    property Item opener: null
    // The control of its own that the sheet's first opening gave the focus to.
    property Item startControl: null

    // The sheet's own item, which holds its header, content and footer.
    function ownItem(): Item { return sheet.contentItem ? sheet.contentItem.parent : null }
    function holds(item: Item): bool {
        const own = sheet.ownItem()
        for (let at = item; at; at = at.parent) {
            if (at === own) return true
        }
        return false
    }
    // The first control of the sheet that takes the focus by Tab, if any.
    function firstControl(): Item {
        const own = sheet.ownItem()
        if (!own) return null
        const first = own.nextItemInFocusChain(true)
        return first && first !== own && sheet.holds(first) ? first : null
    }

    // What a sheet keeps clear of its window's edges.
    readonly property int roomMargin: 10

    function fittedWidth(wanted: real): real {
        const room = sheet.Overlay.overlay ? sheet.Overlay.overlay.width - 2 * sheet.roomMargin : wanted
        return Math.min(wanted, room)
    }
    function fittedHeight(wanted: real): real {
        const room = sheet.Overlay.overlay ? sheet.Overlay.overlay.height - 2 * sheet.roomMargin : wanted
        return Math.min(wanted, room)
    }

    width: sheet.fittedWidth(sheet.implicitWidth)
    height: sheet.fittedHeight(sheet.implicitHeight)
    focus: true

    onAboutToShow: {
        const focused = sheet.contentItem ? sheet.contentItem.Window.activeFocusItem : null
        sheet.opener = focused && !sheet.holds(focused) ? focused : null
        // Else the focus would come back to the control the person left it on last time.
        if (sheet.startControl) sheet.startControl.focus = true
    }
    onOpened: {
        const focused = sheet.contentItem.Window.activeFocusItem
        if (focused && focused !== sheet.ownItem() && sheet.holds(focused)) {
            if (!sheet.startControl) sheet.startControl = focused
            return
        }
        const first = sheet.firstControl()
        if (first) first.forceActiveFocus(Qt.TabFocusReason)
        if (!sheet.startControl) sheet.startControl = first
    }
    onClosed: {
        const back = sheet.opener
        sheet.opener = null
        if (back && back.visible && back.enabled) back.forceActiveFocus(Qt.OtherFocusReason)
    }
}

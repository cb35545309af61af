// Keeps the control with the keyboard focus in sight in a scrolling view: when the focus moves
// (`focused`) to a control inside `flickable` that lies wholly or partly outside what it shows,
// the view scrolls just far enough to show it, with a small margin. A control taller than the
// view (a long text box) is left where it is, so that clicking into it never jumps.
import QtQuick

QtObject {
    id: keeper

    property Flickable flickable: null
    // The item with the keyboard focus in the flickable's window, which the view gives.
    property Item focused: null
    readonly property real margin: 12

    function inside(item) {
        for (let at = item ? item.parent : null; at; at = at.parent) {
            if (at === keeper.flickable.contentItem) return true
        }
        return false
    }

    // Where the view's top goes so that the control from `top` to `bottom` is shown.
    function scrolledTo(top, bottom) {
        const view = keeper.flickable
        const below = bottom > view.contentY + view.height ? bottom - view.height : view.contentY
        const wanted = Math.min(top, below)
        return Math.max(view.originY, Math.min(wanted, view.originY + Math.max(0, view.contentHeight - view.height)))
    }

    function reveal() {
        const item = keeper.focused
        if (!keeper.flickable || !keeper.inside(item) || item.height > keeper.flickable.height) return
        const top = item.mapToItem(keeper.flickable.contentItem, 0, 0).y - keeper.margin
        keeper.flickable.contentY = keeper.scrolledTo(top, top + item.height + 2 * keeper.margin)
    }

    onFocusedChanged: keeper.reveal()
}

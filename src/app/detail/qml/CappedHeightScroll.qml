// A vertical scroll area as tall as its content, up to `cap` points, scrolling beyond that. The
// content's height is followed only when it moves by more than half a point, so that sub-point
// jitter never resizes the area; it is 0 high until the content was measured once. Rows sized
// by `clearWidth` keep clear of its scroll bar while it scrolls.
import QtQuick
import QtQuick.Controls

Flickable {
    id: scroll
    property real cap: 200
    readonly property FocusInView focusKeeper: FocusInView {
        flickable: scroll
        focused: scroll.Window.activeFocusItem
    }
    default property alias content: holder.data
    // The content's last measured height.
    property real measured: 0
    readonly property bool scrolls: scroll.measured > scroll.cap
    // The width rows take to keep clear of the scroll bar. It follows `scrolls` only after the
    // layout pass that flipped it: rewrapping the rows inside that pass made Qt's grid layouts
    // read items they had destroyed. Narrower rows only grow taller, so once taken the room stays
    // while the content still scrolls.
    readonly property real clearWidth: scroll.width - scroll.barRoom
    property real barRoom: 0

    onScrollsChanged: roomChange.restart()

    implicitHeight: Math.min(scroll.cap, scroll.measured)
    contentWidth: width
    contentHeight: holder.implicitHeight
    clip: true
    interactive: scroll.scrolls
    boundsBehavior: scroll.scrolls ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: scroll.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
    // An object of its own for assistive technology, as a ScrollView is: its bar and what it
    // scrolls then belong to it, not to the window around it.
    Accessible.role: Accessible.Pane

    Timer {
        id: roomChange
        interval: 0
        onTriggered: scroll.barRoom = scroll.scrolls ? scroll.ScrollBar.vertical.implicitWidth : 0
    }

    Column {
        id: holder
        width: scroll.width
        spacing: 8
        onImplicitHeightChanged: {
            if (Math.abs(holder.implicitHeight - scroll.measured) > 0.5)
                scroll.measured = holder.implicitHeight
        }
        Component.onCompleted: scroll.measured = holder.implicitHeight
    }
}

// A part of the window made the first time it is wanted and kept from then on, so that a start
// makes none of the parts it does not show. It fills its parent, as the part would: a sheet it
// makes is a popup whose parent it is, and which places itself in it. A part that scrolls sets
// its own size instead.
import QtQuick

Loader {
    // Whether the part's own state asks for it now.
    property bool wanted: false

    anchors.fill: parent
    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true
}

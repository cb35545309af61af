// "Jump to live" over the live transcript's list, shown by the panel while the list does not
// follow the newest text: pressing it says so (jumped) and brings the list to its end with a
// short ease-out, so the person sees where the newest text is.
import QtQuick
import Nolt

SymbolButton {
    id: jump
    // The list it brings to its end.
    property ListView list: null
    // Whether it is on its way to the end, from the press on: the panel's own following waits
    // for it rather than jump there.
    property bool gliding: false
    // Pressed: the panel follows the newest text again.
    signal jumped()

    symbol: "arrow.down.circle.fill"
    highlighted: true
    padding: 8
    text: "Jump to live"
    Accessible.description: "Scrolls to the newest live text and keeps following it"
    onClicked: {
        jump.gliding = true
        jump.jumped()
        // A list of rows of their own heights knows where its end is only once it has laid
        // out the rows there: it goes there first, then glides to it from where it stood.
        const from = jump.list.contentY
        jump.list.positionViewAtEnd()
        glide.to = jump.list.contentY
        jump.list.contentY = from
        glide.from = from
        glide.restart()
    }

    NumberAnimation {
        id: glide
        target: jump.list
        property: "contentY"
        duration: 200
        easing.type: Easing.OutQuad
        // Text that came in on the way moved the end: it lands where the end is now.
        onStopped: {
            jump.list.positionViewAtEnd()
            jump.gliding = false
        }
    }
}

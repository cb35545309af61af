// A button drawn as a link in the window's accent colour, with an optional hover help. Space or
// Return presses it while it has the keyboard focus.
import QtQuick
import QtQuick.Controls
import Nolt

AbstractButton {
    id: link

    property string help: ""

    padding: 2
    Accessible.role: Accessible.Link
    Accessible.name: text
    ToolTip.visible: help !== "" && hovered
    ToolTip.text: help
    ToolTip.delay: 600
    // Return presses the focused link too, ahead of a window's Return shortcut.
    Keys.onShortcutOverride: (event) => { event.accepted = event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    Keys.onReturnPressed: link.clicked()
    Keys.onEnterPressed: link.clicked()
    contentItem: Label {
        textFormat: Text.PlainText
        text: link.text
        color: colors.plum
        font.underline: link.hovered || link.visualFocus
    }

    NoltColors { id: colors }
}

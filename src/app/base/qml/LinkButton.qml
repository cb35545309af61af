// A button drawn as a link in the window's accent colour, with an optional hover help.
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
    contentItem: Label {
        textFormat: Text.PlainText
        text: link.text
        color: colors.plum
        font.underline: link.hovered || link.visualFocus
    }

    NoltColors { id: colors }
}

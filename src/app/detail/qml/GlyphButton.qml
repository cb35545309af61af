// A button that shows a glyph alone, as square as its height where the glyph leaves room: a
// glyph's button needs no width of a titled one. `name` is what a screen reader says and
// `help` its tooltip.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    property string name: ""
    property string help: ""

    implicitWidth: Math.max(button.implicitHeight, button.implicitContentWidth + button.leftPadding + button.rightPadding)
    Accessible.name: button.name
    ToolTip.visible: button.hovered
    ToolTip.text: button.help
}

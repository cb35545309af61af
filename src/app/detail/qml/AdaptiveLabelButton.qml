// A button that shows its symbol and title while there is room and its symbol alone when
// `compact`; the title stays its accessible name and, compact, its tooltip with the help text.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    property string symbol: ""
    property string title: ""
    property string help: ""
    property bool compact: false

    // A "&" shows as itself, not as a shortcut mark.
    text: (button.compact ? button.symbol : (button.symbol === "" ? button.title : button.symbol + "  " + button.title)).replace(/&/g, "&&")
    Accessible.name: button.title
    ToolTip.visible: button.hovered && (button.help !== "" || button.compact)
    ToolTip.text: button.help !== "" ? button.help : button.title
    ToolTip.delay: 600
}

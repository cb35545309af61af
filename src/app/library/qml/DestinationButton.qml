// A sidebar button that switches the detail column; it shows as chosen while its destination
// is the window's.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ItemDelegate {
    id: button

    property string symbol: ""
    property bool chosen: false

    Layout.fillWidth: true
    padding: 8
    highlighted: false
    Accessible.name: text
    Accessible.role: Accessible.Button
    Accessible.selected: chosen

    background: Rectangle {
        radius: 8
        color: button.chosen ? Qt.rgba(0.39, 0.27, 0.34, 0.12)
             : button.hovered || button.visualFocus ? Qt.rgba(0, 0, 0, 0.05) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 8
        SymbolImage { symbol: button.symbol; size: 18 }
        Label {
            textFormat: Text.PlainText
            text: button.text
            Layout.fillWidth: true
        }
    }
}

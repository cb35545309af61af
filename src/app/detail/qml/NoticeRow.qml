// One line of the detail's notice band: a symbol, a sentence and an optional button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

RowLayout {
    id: row
    property string text: ""
    property string symbol: ""
    property color tone: "black"
    property string actionText: ""
    signal actioned()

    spacing: 8
    Label {
        text: row.symbol
        color: row.tone
        Accessible.ignored: true
    }
    Label {
        text: row.text
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        Layout.fillWidth: true
    }
    Button {
        visible: row.actionText !== ""
        text: row.actionText
        flat: true
        onClicked: row.actioned()
    }
}

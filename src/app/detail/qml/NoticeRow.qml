// One line of the detail's notice band: a symbol, a sentence that wraps and an optional button.
// Laid out by hand, so a wrapped sentence always takes the height its width gives it.
import QtQuick
import QtQuick.Controls
import Nolt

Item {
    id: row
    property string text: ""
    property string symbol: ""
    property color tone: "black"
    // The sentence takes the tone too, not only the symbol.
    property bool tintsText: false
    property string actionText: ""
    signal actioned()

    implicitWidth: 480
    implicitHeight: Math.max(symbolLabel.implicitHeight, message.implicitHeight,
                             action.visible ? action.implicitHeight : 0)

    Label {
        textFormat: Text.PlainText
        id: symbolLabel
        width: 14
        text: row.symbol
        color: row.tone
        Accessible.ignored: true
    }
    Label {
        id: message
        x: symbolLabel.width + 6
        y: Math.max(0, (symbolLabel.implicitHeight - implicitHeight) / 2)
        width: Math.max(0, row.width - x - (action.visible ? action.width + 8 : 0))
        text: row.text
        color: row.tintsText ? row.tone : palette.windowText
        // Notices name the person's folders and files.
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
    }
    Button {
        id: action
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: row.actionText !== ""
        text: DetailTheme.label(row.actionText)
        flat: true
        onClicked: row.actioned()
    }
}

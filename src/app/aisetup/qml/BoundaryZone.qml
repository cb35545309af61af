// One zone of the boundary card: its title with a symbol, then its items, or "Nothing".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: zone

    property string title: ""
    property string symbol: ""
    property list<string> items
    property string emptyText: ""

    spacing: 4
    Accessible.ignored: true

    RowLayout {
        spacing: 6
        SymbolImage {
            symbol: zone.symbol
            size: 14
            color: AISetupPalette.plum
        }
        Label {
            textFormat: Text.PlainText
            text: zone.title
            font.bold: true
            color: AISetupPalette.plum
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: zone.items.length === 0
        text: zone.emptyText
        opacity: 0.7
    }
    Repeater {
        model: zone.items
        Label {
            textFormat: Text.PlainText
            required property string modelData
            text: modelData
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
        }
    }
    Item { Layout.fillHeight: true }
}

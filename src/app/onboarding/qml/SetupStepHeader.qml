// The top of every setup step: the symbol on its tile, the title and the text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: header

    property string symbol
    property string title
    property string text

    spacing: 8

    Rectangle {
        width: 56
        height: 56
        radius: 14
        color: colors.plumSoft
        SymbolImage { anchors.centerIn: parent; symbol: header.symbol; color: colors.plum; size: 28 }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "setupStepTitle"
        text: header.title
        font.pixelSize: 26
        font.weight: Font.DemiBold
        font.family: "DejaVu Serif"
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.Heading
    }
    Label {
        textFormat: Text.PlainText
        text: header.text
        opacity: 0.7
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    NoltColors { id: colors }
}

// A caution hint of the passage tray: a symbol and its sentence, the lead in medium weight.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

RowLayout {
    id: hint

    property string symbol: ""
    property string text: ""

    spacing: 6
    SymbolImage { symbol: hint.symbol; color: colors.caution; size: 14; Layout.alignment: Qt.AlignTop }
    Label {
        text: hint.text
        textFormat: Text.PlainText
        color: colors.caution
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    NoltColors { id: colors }
}

// The system speech model's row, shown while the system speech analyzer is the chosen
// transcription: its state as a symbol and a sentence, and the model's notice under it. It
// asks for a fresh look each time it appears.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row

    property SystemSpeechRowFacade speech: null

    visible: speech !== null && speech.shown
    spacing: 6
    onVisibleChanged: if (visible) speech.appeared()
    Component.onCompleted: if (visible) speech.appeared()

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        BusyIndicator {
            Layout.alignment: Qt.AlignTop
            visible: row.speech !== null && !row.speech.warning
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            visible: row.speech !== null && row.speech.warning
            symbol: "exclamationmark.triangle.fill"
            size: 14
            color: AISetupPalette.caution
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.speech ? row.speech.message : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: row.speech ? row.speech.notice : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
}

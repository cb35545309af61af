// What the meeting destination shows while no meeting is selected: the invitation to start a
// first meeting note, import a recording or try the demo, the demo's failure when it had one,
// and where the notes are kept.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: empty

    spacing: 18

    Label {
        text: "Start your first meeting note"
        font.family: "DejaVu Serif"
        font.pixelSize: 28
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.Heading
    }
    Label {
        text: "Open a note before the call, record both sides, and jot what matters. Nolt helps shape it afterwards."
        font.pixelSize: 17
        opacity: 0.7
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    SymbolButton {
        objectName: "emptyNewMeeting"
        text: "New meeting"
        symbol: "plus"
        highlighted: true
        font.pixelSize: 15
        padding: 10
        Layout.minimumWidth: 200
        onClicked: App.home.newMeeting()
    }
    RowLayout {
        spacing: 16
        LinkButton {
            objectName: "emptyImport"
            text: "Import a recording…"
            help: App.commands.withShortcut("importRecordings", "Import audio or video you already have")
            onClicked: App.home.importRecording()
        }
        LinkButton {
            objectName: "emptyTryDemo"
            text: "Try the demo"
            onClicked: App.home.exploreSample()
        }
    }
    RowLayout {
        visible: App.home.demoError !== ""
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.caution; size: 15; Layout.alignment: Qt.AlignTop }
        Label {
            objectName: "emptyDemoError"
            text: App.home.demoError
            textFormat: Text.PlainText
            color: colors.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    RowLayout {
        spacing: 6
        Layout.topMargin: 10
        Layout.fillWidth: true
        SymbolImage { symbol: "lock"; opacity: 0.6; size: 15; Layout.alignment: Qt.AlignTop }
        Label {
            text: "No account needed. Your notes and audio are saved on this computer, not on a Nolt server."
            opacity: 0.7
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    NoltColors { id: colors }
}

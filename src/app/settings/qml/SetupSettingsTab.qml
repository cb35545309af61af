// The Settings window's setup tab: where the AI work runs (the boundary card of the saved
// choices and the way to the AI & cost tab), the AI health check, and the way into the
// recording setup page, which opens as a sheet of this window (the window's content holds it)
// and is off while a recording runs, starts or stops.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    property AISetupFacade setup: App.settings ? App.settings.aiSetup : null

    component Heading: Label {
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        Heading { visible: tab.setup !== null; text: "Where your AI runs" }
        AIBoundaryCard {
            visible: tab.setup !== null
            setup: tab.setup
            Layout.fillWidth: true
        }
        Button {
            visible: tab.setup !== null
            text: "Change how Nolt's AI works"
            Accessible.name: text
            onClicked: App.settings.openTab("ai")
        }

        // The health view brings its own "Check AI setup" heading.
        AIHealthView {
            visible: tab.setup !== null
            setup: tab.setup
            Layout.fillWidth: true
            Layout.topMargin: 10
        }

        Heading { text: "Recording setup"; Layout.topMargin: 10 }
        RecordingSetupButton { objectName: "reviewRecordingSetup" }
        Label {
            text: "Check which input and output the sound server records, and verify both recorded tracks."
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            opacity: 0.7
        }
    }
}

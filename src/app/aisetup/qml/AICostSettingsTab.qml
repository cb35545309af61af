// The Settings window's AI & cost tab: the full AI chooser with its boundary card, the system
// speech model's row while that engine is chosen, then the AI health check.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20
    property AISetupFacade setup: App.settings ? App.settings.aiSetup : null

    ColumnLayout {
        width: tab.availableWidth
        spacing: 20

        AIChooserView {
            Layout.fillWidth: true
            setup: tab.setup
            compact: false
        }
        SystemSpeechModelRow {
            Layout.fillWidth: true
            speech: tab.setup ? tab.setup.speechModelRow : null
        }
        AIHealthView {
            Layout.fillWidth: true
            setup: tab.setup
        }
    }
}

// The Settings window's AI & cost tab: the full AI chooser with its boundary card, then the AI
// health check.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    property AISetupFacade setup: null

    ColumnLayout {
        width: tab.availableWidth
        spacing: 20

        AIChooserView {
            Layout.fillWidth: true
            setup: tab.setup
            compact: false
        }
        AIHealthView {
            Layout.fillWidth: true
            setup: tab.setup
        }
    }
}

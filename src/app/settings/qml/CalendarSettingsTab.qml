// The Calendar tab: call detection's switches and what Nolt reads from calendars.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        CallsSection {
            Layout.fillWidth: true
            visible: App.settings !== null && App.settings.callDetection !== null
            calls: App.settings ? App.settings.callDetection : null
        }
        CalendarReadsSection {
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
    }
}

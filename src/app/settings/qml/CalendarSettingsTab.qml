// The Calendar tab: the calendars Nolt reads ("Calendars"), call detection's switches ("Calls")
// and what Nolt reads from calendars, and why.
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

        CalendarsSection {
            visible: App.settings !== null && App.settings.calendars !== null
            Layout.fillWidth: true
        }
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

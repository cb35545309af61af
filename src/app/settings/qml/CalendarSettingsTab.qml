// The Calendar tab: the calendars Nolt reads ("Calendars"); the reminder, call and reading
// sections come beside it with the meeting notifications.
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
    }
}

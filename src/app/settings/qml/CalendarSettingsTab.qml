// The Calendar tab: the calendars Nolt reads ("Calendars"), the meeting reminders' switches,
// call detection's switches ("Calls") and what Nolt reads from calendars, and why.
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
        MeetingRemindersSection {
            Layout.fillWidth: true
            visible: calendars !== null
            calendars: App.settings ? App.settings.calendars : null
            notificationsOff: App.settings !== null && App.settings.callDetection !== null
                              && App.settings.callDetection.notificationsOff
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

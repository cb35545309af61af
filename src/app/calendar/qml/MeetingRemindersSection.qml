// The Calendar tab's "Meeting reminders" section: the switches for the notification shortly
// before a video meeting starts and for the offer to stop a recording after its meeting ended.
// Each switch applies and saves at once.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property CalendarsSectionFacade calendars: null
    // No notification service answers on this desktop.
    property bool notificationsOff: false

    spacing: 6

    SettingsHeading { text: "Meeting reminders" }
    Switch {
        text: "Offer to start notes when a video meeting begins"
        checked: section.calendars !== null && section.calendars.startNudges
        AccessibleClick {}
        Accessible.name: text
        onToggled: if (section.calendars) section.calendars.setStartNudges(checked)
    }
    SettingsCaption {
        text: "A notification about a minute before a video meeting, then one follow-up if it starts without a "
              + "recording. You can snooze or skip it. Nolt records only when you choose Start notes."
    }
    Switch {
        text: "Offer to stop after a meeting goes quiet"
        checked: section.calendars !== null && section.calendars.endNudges
        AccessibleClick {}
        Accessible.name: text
        onToggled: if (section.calendars) section.calendars.setEndNudges(checked)
    }
    SettingsCaption {
        text: "For a recording linked to a calendar event, Nolt asks after its scheduled end and a quiet period. "
              + "It never stops the recording by itself."
    }
    Label {
        Layout.fillWidth: true
        visible: section.notificationsOff && section.calendars !== null
                 && (section.calendars.startNudges || section.calendars.endNudges)
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
        text: "Notifications are off for Nolt. Turn them on in your desktop's notification settings."
    }
}

// The Calendar tab's "Calls" section: offering notes when a call app uses the microphone, as a
// whole and per app. Each switch applies and saves at once.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property CallDetectionFacade calls: null

    spacing: 6

    SettingsHeading { text: "Calls" }
    Switch {
        text: "Offer to start notes when a call app uses the microphone"
        checked: section.calls !== null && section.calls.enabled
        AccessibleClick {}
        Accessible.name: text
        onToggled: if (section.calls) section.calls.setEnabled(checked)
    }
    SettingsCaption {
        text: "When one of these apps opens your microphone, Nolt sends one notification per call, whether or not "
              + "the call is in your calendar. Nolt never starts by itself: notes begin only when you choose Start "
              + "notes, after the usual consent reminder and audio check. This reads which app has the microphone "
              + "open, nothing that is said, and needs no extra permission."
    }
    Repeater {
        model: section.calls ? section.calls.apps : []
        delegate: ColumnLayout {
            id: row

            required property callAppValue modelData

            Layout.fillWidth: true
            Layout.leftMargin: 12
            spacing: 2
            enabled: section.calls !== null && section.calls.enabled

            Switch {
                text: row.modelData.name
                checked: section.calls !== null && section.calls.switches[row.modelData.kind] === true
                AccessibleClick {}
                Accessible.name: text
                onToggled: if (section.calls) section.calls.setAppOn(row.modelData.kind, checked)
            }
            SettingsCaption { text: row.modelData.note }
        }
    }
    Label {
        Layout.fillWidth: true
        visible: section.calls !== null && section.calls.enabled && section.calls.notificationsOff
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
        text: "Notifications are off for Nolt. Turn them on in your desktop's notification settings."
    }
}

// The audio retention controls at the top of the Privacy tab: the "Audio recordings" rule and,
// for the days-based one, "Delete audio after", with their captions and the warning of what
// saving would delete. They edit the draft that "Save settings" stores.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: controls

    property RetentionSettingsFacade retention: null

    spacing: 6

    SettingsPicker {
        Layout.fillWidth: true
        label: (controls.retention?.title ?? "")
        options: (controls.retention?.choices ?? [])
        index: (controls.retention?.choice ?? -1)
        onChosen: (at) => controls.retention.choose(at)
    }
    SettingsPicker {
        visible: (controls.retention?.daysShown ?? false)
        Layout.fillWidth: true
        label: (controls.retention?.daysTitle ?? "")
        options: (controls.retention?.dayChoices ?? [])
        index: (controls.retention?.dayIndex ?? -1)
        onChosen: (at) => controls.retention.chooseDays(at)
    }
    SettingsCaption { text: (controls.retention?.caption ?? "") }
    SettingsCaption { text: (controls.retention?.afterNotesCaption ?? "") }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: (controls.retention?.preview ?? "") !== "" ? "\u26A0 " + controls.retention.preview : ""
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c25e00"
        Accessible.name: (controls.retention?.preview ?? "")
    }
}

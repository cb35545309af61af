// The Recording tab's switch for the floating recording pill, in the settings draft, with what
// it shows and that it shows in a shared screen (or, where no window may float, that the tray
// icon is the indicator).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: indicatorSection
    property RecordingSettingsFacade recording: App.settings ? App.settings.recording : null
    visible: recording !== null
    spacing: 6

    Switch {
        text: "Show a floating recording indicator"
        checked: indicatorSection.recording !== null && indicatorSection.recording.showIndicator
        AccessibleClick {}
        Accessible.name: text
        onToggled: indicatorSection.recording.showIndicator = checked
    }
    SettingsCaption { text: indicatorSection.recording ? indicatorSection.recording.indicatorCaption : "" }
}

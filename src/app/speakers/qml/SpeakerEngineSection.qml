// The Recording tab's "Find speakers" section: the speaker model the draft chooses, its
// explanation, where each model is, and which one Find speakers uses.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section
    readonly property RecordingSettingsFacade recording: App.settings ? App.settings.recording : null
    visible: recording !== null
    spacing: 6

    SettingsHeading {
        Layout.topMargin: 10
        text: section.recording ? section.recording.speakerEngineTitle : ""
    }
    SettingsPicker {
        Layout.fillWidth: true
        label: section.recording ? section.recording.speakerEngineLabel : ""
        options: section.recording ? section.recording.speakerEngines : []
        index: section.recording ? section.recording.speakerEngineIndex : -1
        onChosen: (at) => section.recording.speakerEngineIndex = at
    }
    SettingsCaption { text: section.recording ? section.recording.speakerEngineCaption : "" }
    Repeater {
        model: section.recording ? section.recording.speakerModels : []
        delegate: Label {
            textFormat: Text.PlainText
            required property string modelData
            text: modelData
        }
    }
    SettingsCaption { text: section.recording ? section.recording.speakerEngineFootnote : "" }
}

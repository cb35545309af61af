// The Recording tab's "Find speakers" section: the speaker model the draft chooses, its
// explanation, where each model is, and which one Find speakers uses.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section
    required property RecordingSettingsFacade recording
    spacing: 6

    SettingsHeading {
        Layout.topMargin: 10
        text: section.recording.speakerEngineTitle
    }
    SettingsPicker {
        Layout.fillWidth: true
        label: section.recording.speakerEngineLabel
        options: section.recording.speakerEngines
        index: section.recording.speakerEngineIndex
        onChosen: (at) => section.recording.speakerEngineIndex = at
    }
    SettingsCaption { text: section.recording.speakerEngineCaption }
    Repeater {
        model: section.recording.speakerModels
        delegate: Label {
            required property string modelData
            text: modelData
        }
    }
    SettingsCaption { text: section.recording.speakerEngineFootnote }
}

// The meeting's saved recordings: each with its parts, availability, length and play control,
// and the parts that found no speech with their retry.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: box
    readonly property var detail: App.meetingDetail
    DetailTheme { id: theme }

    objectName: "savedRecordings"
    visible: recordings.count > 0
    spacing: 4

    Label {
        text: "Saved recordings"
        font.pixelSize: theme.captionSize
        font.weight: Font.DemiBold
    }
    Repeater {
        id: recordings
        model: box.detail.recordings
        delegate: ColumnLayout {
            id: recording
            required property string artifactID
            required property string symbol
            required property string title
            required property string parts
            required property bool fullyAvailable
            required property string duration
            required property bool playing
            required property var warnings
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Label {
                    text: recording.symbol
                    color: theme.secondaryText
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: recording.title
                        font.pixelSize: theme.captionSize
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        visible: recording.parts !== ""
                        text: recording.parts
                        font.pixelSize: 10
                        color: theme.secondaryText
                    }
                }
                Label {
                    visible: !recording.fullyAvailable
                    text: "Part unavailable"
                    font.pixelSize: 10
                    color: theme.orange
                }
                Label {
                    visible: recording.duration !== ""
                    text: recording.duration
                    font.pixelSize: theme.captionSize
                    font.family: "DejaVu Sans Mono"
                    color: theme.secondaryText
                }
                ToolButton {
                    objectName: "playRecording"
                    text: recording.playing ? "\u275A\u275A" : "\u25B6"
                    enabled: recording.fullyAvailable
                    Accessible.name: recording.playing ? "Pause" : "Play"
                    ToolTip.visible: hovered
                    ToolTip.text: box.detail.transcript.playHelp || ""
                    onClicked: box.detail.playRecording(recording.artifactID)
                }
            }
            Repeater {
                model: recording.warnings
                delegate: RowLayout {
                    required property var modelData
                    spacing: 6
                    Layout.leftMargin: 24
                    Label {
                        text: modelData.title + (modelData.quietExpected ? " · Quiet (expected)" : " · No speech found")
                        font.pixelSize: 10
                        color: modelData.quietExpected ? theme.secondaryText : theme.caution
                    }
                    Button {
                        visible: !modelData.quietExpected
                        text: "Retry"
                        flat: true
                        enabled: modelData.retryEnabled
                        ToolTip.visible: hovered
                        ToolTip.text: box.detail.transcript.retryHelp || ""
                        onClicked: box.detail.retryPart(modelData.artifactID)
                    }
                }
            }
        }
    }
}

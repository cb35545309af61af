// The meeting's saved recordings: each with its parts, availability, length and play control,
// and the parts that found no speech with their retry.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: box
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "savedRecordings"
    visible: recordings.count > 0
    spacing: 4

    Label {
        textFormat: Text.PlainText
        text: box.detail.transcript.recordingsTitle
        font.pixelSize: DetailTheme.captionSize
        font.weight: Font.DemiBold
    }
    Repeater {
        id: recordings
        model: box.detail.recordings
        delegate: ColumnLayout {
            id: recording
            readonly property transcriptPaneValue transcript: App.meetingDetail.transcript
            required property string artifactID
            required property string symbol
            required property string title
            required property string parts
            required property bool fullyAvailable
            required property string duration
            required property bool playing
            required property list<partWarningValue> warnings
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: recording.symbol
                    color: DetailTheme.secondaryText
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        text: recording.title
                        font.pixelSize: DetailTheme.captionSize
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: recording.parts !== ""
                        text: recording.parts
                        font.pixelSize: 10
                        color: DetailTheme.secondaryText
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "partUnavailable"
                    visible: !recording.fullyAvailable
                    text: recording.transcript.partUnavailable
                    font.pixelSize: 10
                    color: DetailTheme.orange
                }
                Label {
                    textFormat: Text.PlainText
                    visible: recording.duration !== ""
                    text: recording.duration
                    font.pixelSize: DetailTheme.captionSize
                    font.family: "DejaVu Sans Mono"
                    color: DetailTheme.secondaryText
                }
                ToolButton {
                    objectName: "playRecording"
                    text: recording.playing ? "\u275A\u275A" : "\u25B6"
                    enabled: recording.fullyAvailable
                    // Named after its recording: each passage has a "Play" of its own.
                    Accessible.name: (recording.playing ? "Pause " : "Play ") + recording.title
                    ToolTip.visible: hovered
                    ToolTip.text: recording.transcript.playHelp
                    onClicked: App.meetingDetail.playRecording(recording.artifactID)
                }
            }
            Repeater {
                model: recording.warnings
                delegate: RowLayout {
                    id: warning
                    required property partWarningValue modelData
                    readonly property transcriptPaneValue transcript: App.meetingDetail.transcript
                    spacing: 6
                    Layout.leftMargin: 24
                    Label {
                        textFormat: Text.PlainText
                        text: App.isolated(warning.modelData.title) + " · " + (warning.modelData.quietExpected ? warning.transcript.quietExpectedText : warning.transcript.noSpeechFound)
                        font.pixelSize: 10
                        color: warning.modelData.quietExpected ? DetailTheme.secondaryText : DetailTheme.caution
                    }
                    Button {
                        visible: !warning.modelData.quietExpected
                        text: warning.transcript.retryTitle
                        flat: true
                        enabled: warning.modelData.retryEnabled
                        ToolTip.visible: hovered
                        ToolTip.text: warning.transcript.retryHelp
                        onClicked: App.meetingDetail.retryPart(warning.modelData.artifactID)
                    }
                }
            }
        }
    }
}

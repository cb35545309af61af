// One passage of the transcript: the pauses before it, who spoke and when with its play
// button, the text, an earlier correction with "Use spelling", Repair words and Report issue,
// the pin button and, while a statement is being linked, "Confirm supports claim".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row
    property string passageID: ""
    property list<pauseValue> pauses
    property speakerTagValue tag
    property string time: ""
    property string text: ""
    property bool available: false
    property bool uncertain: false
    property bool playing: false
    property bool highlighted: false
    property bool pinned: false
    property string playHelp: ""
    property string suggestion: ""
    property bool useSpellingEnabled: false
    property bool repairEnabled: false
    property string pinTitle: ""
    property bool showsConfirm: false
    property bool confirmEnabled: false
    readonly property MeetingDetailFacade detail: App.meetingDetail
    // Report issue was pressed; `anchor` is the button to open the menu at.
    signal reportRequested(var anchor)
    signal playRequested()

    objectName: "passageRow"
    spacing: 6

    Repeater {
        model: row.pauses
        delegate: RecordingPauseRow {
            required property pauseValue modelData
            text: modelData.text
            accessibleName: modelData.accessibleName
            Layout.fillWidth: true
        }
    }

    Rectangle {
        objectName: "passageCard"
        Layout.fillWidth: true
        implicitHeight: lines.implicitHeight + 16
        radius: 9
        color: row.playing ? DetailTheme.plumSoft
                           : row.uncertain ? Qt.rgba(0.79, 0.54, 0.09, 0.07) : Qt.rgba(0.85, 0.85, 0.87, 0.30)
        border.width: 1
        border.color: row.highlighted ? Qt.rgba(0.48, 0.25, 0.45, 0.45)
                                      : row.uncertain ? Qt.rgba(0.79, 0.54, 0.09, 0.45) : "transparent"

        ColumnLayout {
            id: lines
            anchors.fill: parent
            anchors.margins: 8
            spacing: 2

            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                PassageSpeakerTag {
                    passageID: row.passageID
                    tag: row.tag
                }
                Label {
                    textFormat: Text.PlainText
                    text: row.time
                    font.pixelSize: DetailTheme.captionSize
                    font.family: "DejaVu Sans Mono"
                    color: DetailTheme.secondaryText
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "passagePlay"
                    text: row.playing ? "\u275A\u275A" : "\u25B6"
                    Accessible.name: row.playing ? "Pause" : "Play"
                    enabled: row.available
                    ToolTip.visible: hovered
                    ToolTip.text: row.playHelp
                    onClicked: {
                        row.playRequested()
                        row.detail.play(row.passageID)
                    }
                }
            }
            Label {
                objectName: "passageText"
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            RowLayout {
                visible: row.suggestion !== ""
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    text: row.suggestion
                    font.pixelSize: DetailTheme.captionSize
                    color: DetailTheme.secondaryText
                }
                Button {
                    text: "Use spelling"
                    flat: true
                    font.pixelSize: DetailTheme.captionSize
                    enabled: row.useSpellingEnabled
                    onClicked: row.detail.useSpelling(row.passageID)
                }
            }
            RowLayout {
                spacing: 4
                Layout.fillWidth: true
                Button {
                    objectName: "repairButton"
                    text: "Repair words"
                    flat: true
                    padding: 4
                    font.pixelSize: DetailTheme.captionSize
                    enabled: row.repairEnabled
                    onClicked: row.detail.repair(row.passageID)
                }
                Button {
                    id: reportButton
                    objectName: "reportButton"
                    text: "Report issue \u25BE"
                    flat: true
                    padding: 4
                    font.pixelSize: DetailTheme.captionSize
                    onClicked: row.reportRequested(reportButton)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "pinButton"
                    text: DetailTheme.label(row.pinTitle)
                    flat: true
                    padding: 4
                    font.pixelSize: DetailTheme.captionSize
                    enabled: !row.pinned
                    ToolTip.visible: hovered
                    ToolTip.text: row.detail.transcript.pinHelp
                    onClicked: row.detail.pin(row.passageID)
                }
                Button {
                    objectName: "confirmButton"
                    visible: row.showsConfirm
                    text: "Confirm supports claim"
                    padding: 4
                    font.pixelSize: DetailTheme.captionSize
                    enabled: row.confirmEnabled
                    onClicked: row.detail.confirm(row.passageID)
                }
            }
        }
    }
}

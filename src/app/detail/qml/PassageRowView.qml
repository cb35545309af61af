// One passage of the transcript: the pauses before it, who spoke and when with its play
// button, the text, an earlier correction with "Use spelling", Repair words and Report issue,
// the pin button and, while a statement is being linked, "Confirm supports claim".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row
    required property string passageID
    required property var pauses
    required property string speaker
    required property string time
    required property string text
    required property bool available
    required property bool uncertain
    required property bool playing
    required property bool highlighted
    required property bool pinned
    required property string playHelp
    required property string suggestion
    required property bool useSpellingEnabled
    required property bool repairEnabled
    required property string pinTitle
    required property bool showsConfirm
    required property bool confirmEnabled
    readonly property var detail: App.meetingDetail
    // Report issue was pressed; `anchor` is the button to open the menu at.
    signal reportRequested(var anchor)
    DetailTheme { id: theme }

    objectName: "passageRow"
    spacing: 6

    Repeater {
        model: row.pauses
        delegate: RecordingPauseRow {
            required property var modelData
            text: modelData.text
            accessibleName: modelData.accessibleName
            Layout.fillWidth: true
        }
    }

    Rectangle {
        objectName: "passageCard"
        Layout.fillWidth: true
        implicitHeight: lines.implicitHeight + 20
        radius: 9
        color: row.playing ? theme.plumSoft
                           : row.uncertain ? Qt.rgba(0.79, 0.54, 0.09, 0.07) : Qt.rgba(0.85, 0.85, 0.87, 0.30)
        border.width: 1
        border.color: row.highlighted ? Qt.rgba(0.48, 0.25, 0.45, 0.45)
                                      : row.uncertain ? Qt.rgba(0.79, 0.54, 0.09, 0.45) : "transparent"

        ColumnLayout {
            id: lines
            anchors.fill: parent
            anchors.margins: 10
            spacing: 6

            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Label {
                    objectName: "passageSpeaker"
                    text: row.speaker
                    font.pixelSize: theme.captionSize
                    font.weight: Font.DemiBold
                    color: row.uncertain ? theme.caution : theme.plum
                }
                Label {
                    text: row.time
                    font.pixelSize: theme.captionSize
                    font.family: "DejaVu Sans Mono"
                    color: theme.secondaryText
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "passagePlay"
                    text: row.playing ? "\u275A\u275A" : "\u25B6"
                    Accessible.name: row.playing ? "Pause" : "Play"
                    enabled: row.available
                    ToolTip.visible: hovered
                    ToolTip.text: row.playHelp
                    onClicked: row.detail.play(row.passageID)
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
                    text: row.suggestion
                    font.pixelSize: theme.captionSize
                    color: theme.secondaryText
                }
                Button {
                    text: "Use spelling"
                    flat: true
                    font.pixelSize: theme.captionSize
                    enabled: row.useSpellingEnabled
                    onClicked: row.detail.useSpelling(row.passageID)
                }
            }
            RowLayout {
                spacing: 8
                Button {
                    objectName: "repairButton"
                    text: "Repair words"
                    flat: true
                    font.pixelSize: theme.captionSize
                    enabled: row.repairEnabled
                    onClicked: row.detail.repair(row.passageID)
                }
                Button {
                    id: reportButton
                    objectName: "reportButton"
                    text: "Report issue \u25BE"
                    flat: true
                    font.pixelSize: theme.captionSize
                    onClicked: row.reportRequested(reportButton)
                }
            }
            Button {
                objectName: "pinButton"
                text: row.pinTitle
                flat: true
                font.pixelSize: theme.captionSize
                enabled: !row.pinned
                ToolTip.visible: hovered
                ToolTip.text: row.detail.transcript.pinHelp || ""
                onClicked: row.detail.pin(row.passageID)
            }
            Button {
                objectName: "confirmButton"
                visible: row.showsConfirm
                text: "Confirm supports claim"
                font.pixelSize: theme.captionSize
                enabled: row.confirmEnabled
                onClicked: row.detail.confirm(row.passageID)
            }
        }
    }
}

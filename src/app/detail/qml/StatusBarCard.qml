// The card at the top of a meeting's detail: where the meeting stands, the live line of a
// running recording (time and the state of each track), then "Check recording", Pause or
// Resume, and the primary control.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: card
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property statusBarValue status: card.detail.status

    objectName: "statusBar"
    radius: 10
    color: DetailTheme.cardFill
    implicitHeight: column.implicitHeight + 20

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 8

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                objectName: "statusSymbol"
                text: card.status.symbol
                color: DetailTheme.tint(card.status.symbolTint)
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                Layout.preferredWidth: 26
                Layout.alignment: Qt.AlignTop
                Accessible.ignored: true
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: card.status.title + ". " + card.status.detail
                Label {
                    textFormat: Text.PlainText
                    objectName: "statusTitle"
                    text: card.status.title
                    font.pixelSize: DetailTheme.subheadlineSize
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "statusDetail"
                    text: card.status.detail
                    font.pixelSize: DetailTheme.captionSize
                    color: DetailTheme.secondaryText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    ToolTip.visible: detailHover.hovered
                    ToolTip.text: card.status.detail
                    HoverHandler { id: detailHover }
                }
            }
        }

        // The live line: side by side when it fits, else stacked.
        GridLayout {
            id: liveLine
            objectName: "liveLine"
            visible: card.status.hasLiveLine
            readonly property bool stacked: liveTime.implicitWidth + tracks.implicitWidth + 14 > column.width
            columns: liveLine.stacked ? 1 : 2
            columnSpacing: 14
            rowSpacing: 4
            Layout.alignment: liveLine.stacked ? Qt.AlignLeft : Qt.AlignHCenter
            Label {
                textFormat: Text.PlainText
                id: liveTime
                objectName: "liveTime"
                text: card.status.liveTime
                font.pixelSize: DetailTheme.captionSize
                font.family: "DejaVu Sans Mono"
            }
            Row {
                id: tracks
                spacing: 12
                Repeater {
                    model: card.status.tracks
                    delegate: Row {
                        id: track
                        required property trackValue modelData
                        spacing: 4
                        Rectangle {
                            width: 8
                            height: 8
                            radius: 4
                            anchors.verticalCenter: parent.verticalCenter
                            color: DetailTheme.tint(track.modelData.tint)
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "track"
                            text: track.modelData.name + " " + track.modelData.state
                            font.pixelSize: DetailTheme.captionSize
                            ToolTip.visible: trackHover.hovered
                            ToolTip.text: track.modelData.help
                            HoverHandler { id: trackHover }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    visible: card.status.systemNote !== ""
                    text: card.status.systemNote
                    font.pixelSize: DetailTheme.captionSize
                    color: DetailTheme.secondaryText
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
            Button {
                objectName: "checkRecordingButton"
                visible: card.status.showsCheck
                text: "Check recording"
                flat: true
                ToolTip.visible: hovered
                ToolTip.text: card.status.checkHelp
                onClicked: card.detail.checkRecording()
            }
            Button {
                objectName: "pauseButton"
                visible: card.status.showsPause
                text: DetailTheme.label(card.status.pauseSymbol + "  " + card.status.pauseTitle)
                Accessible.name: card.status.pauseTitle
                ToolTip.visible: hovered
                ToolTip.text: card.status.pauseHelp
                onClicked: card.detail.pauseOrResume()
            }
            PrimaryControlView {
                status: card.status
                onTriggered: card.detail.performPrimary()
            }
        }
    }
}

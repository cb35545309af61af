// The strip of pinned audio moments at the foot of the notes column: the markers waiting for a
// passage, then the pinned passages, each a chip with its own buttons.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: strip
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "pinnedStrip"
    visible: chips.count > 0
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Label {
            textFormat: Text.PlainText
            text: strip.detail.notes.pinnedTitle
            font.pixelSize: DetailTheme.captionSize
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Label {
            textFormat: Text.PlainText
            objectName: "pinnedCount"
            text: chips.count
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
    }
    ListView {
        id: chips
        objectName: "pinnedChips"
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: strip.detail.pinned
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        delegate: Rectangle {
            id: chip
            required property string momentID
            required property bool isMarker
            required property string symbol
            required property string text
            required property string help
            required property bool playable
            radius: 8
            color: Qt.rgba(0.85, 0.85, 0.87, 0.35)
            height: 32
            width: chipRow.implicitWidth + 16
            ToolTip.visible: chipHover.hovered && chip.help !== ""
            ToolTip.text: chip.help
            HoverHandler { id: chipHover }
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                Label {
                    textFormat: Text.PlainText
                    visible: chip.isMarker
                    text: chip.symbol
                    anchors.verticalCenter: parent.verticalCenter
                }
                ToolButton {
                    visible: !chip.isMarker
                    text: chip.symbol
                    enabled: chip.playable
                    Accessible.name: "Play"
                    onClicked: App.meetingDetail.playPinned(chip.momentID)
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    textFormat: Text.PlainText
                    text: chip.text
                    font.pixelSize: DetailTheme.captionSize
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 200)
                    anchors.verticalCenter: parent.verticalCenter
                }
                ToolButton {
                    text: "\u2715"
                    Accessible.name: chip.isMarker ? "Remove pinned moment" : "Unpin"
                    onClicked: chip.isMarker ? App.meetingDetail.removeMarker(chip.momentID) : App.meetingDetail.unpin(chip.momentID)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}

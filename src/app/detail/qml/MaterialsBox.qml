// "Meeting materials" with their count, and one row per material.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: box
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "materialsBox"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "Meeting materials"
            font.pixelSize: DetailTheme.captionSize
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Label {
            textFormat: Text.PlainText
            text: box.detail.notes.materialsCount
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
    }
    // At most 120 points of rows, scrolling beyond, so that many materials leave the note its room.
    CappedHeightScroll {
        objectName: "materialsList"
        cap: 120
        Layout.fillWidth: true

        Repeater {
            model: box.detail.materials
            // Each of the row's properties is set from the material's role of the same name.
            delegate: MaterialRowView {
                required materialID
                required name
                required fileExists
                required thumbnail
                required size
                required detailsEnabled
                required indexing
                required indexingHelp
                required indexEnabled
                required removeEnabled
                required hasCaption
                required caption
                required photoMoment
                required listen
                required listenEnabled
                width: parent ? parent.width : 0
            }
        }
    }
}

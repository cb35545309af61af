// "Meeting materials" with their count, and one row per material.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: box
    readonly property var detail: App.meetingDetail
    DetailTheme { id: theme }

    objectName: "materialsBox"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "Meeting materials"
            font.pixelSize: theme.captionSize
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Label {
            text: box.detail.notes.materialsCount || ""
            font.pixelSize: theme.captionSize
            color: theme.secondaryText
        }
    }
    Repeater {
        model: box.detail.materials
        delegate: MaterialRowView {
            Layout.fillWidth: true
        }
    }
}

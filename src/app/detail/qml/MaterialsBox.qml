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
            text: box.detail.notes.materialsCount
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
    }
    Repeater {
        model: box.detail.materials
        delegate: MaterialRowView {
            required property var model
            materialID: model.materialID
            name: model.name
            fileExists: model.fileExists
            thumbnail: model.thumbnail
            size: model.size
            detailsEnabled: model.detailsEnabled
            indexing: model.indexing
            indexingHelp: model.indexingHelp
            indexEnabled: model.indexEnabled
            removeEnabled: model.removeEnabled
            hasCaption: model.hasCaption
            caption: model.caption
            photoMoment: model.photoMoment
            listen: model.listen
            listenEnabled: model.listenEnabled
            Layout.fillWidth: true
        }
    }
}

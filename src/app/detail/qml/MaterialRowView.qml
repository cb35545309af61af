// One material of the meeting: its thumbnail or document symbol, the name that opens it, its
// size or "Missing", Details, the state of local text reading, Remove, then its caption, photo
// moment and linked recording moment.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row
    property string materialID: ""
    property string name: ""
    property bool fileExists: false
    property string thumbnail: ""
    property string size: ""
    property bool detailsEnabled: false
    property string indexing: ""
    property string indexingHelp: ""
    property bool indexEnabled: false
    property bool removeEnabled: false
    property bool hasCaption: false
    property string caption: ""
    property string photoMoment: ""
    property string listen: ""
    property bool listenEnabled: false
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "materialRow"
    spacing: 2

    // The actions go under the name where the column has no room for both on one line.
    GridLayout {
        columns: about.implicitWidth + columnSpacing + actions.implicitWidth <= row.width ? 2 : 1
        columnSpacing: 8
        rowSpacing: 2
        Layout.fillWidth: true

        RowLayout {
            id: about
            spacing: 8
            Layout.fillWidth: true
            AttachmentThumbnail {
                visible: row.thumbnail !== ""
                file: row.thumbnail
            }
            Label {
                visible: row.thumbnail === ""
                text: "\u25A4"
                font.pixelSize: 22
                color: DetailTheme.secondaryText
                Layout.preferredWidth: 36
                horizontalAlignment: Text.AlignHCenter
                Accessible.ignored: true
            }
            Button {
                id: nameButton
                contentItem: PlainControlText { control: nameButton; centred: true }
                objectName: "materialName"
                text: row.name
                Accessible.name: row.name
                flat: true
                enabled: row.fileExists
                onClicked: row.detail.openMaterial(row.materialID)
                Layout.maximumWidth: 220
            }
            Label {
                textFormat: Text.PlainText
                objectName: "materialSize"
                text: row.size
                font.pixelSize: DetailTheme.captionSize
                color: row.fileExists ? DetailTheme.secondaryText : DetailTheme.orange
            }
        }
        RowLayout {
            id: actions
            spacing: 8
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "materialDetails"
                text: "Details"
                flat: true
                enabled: row.detailsEnabled
                ToolTip.visible: hovered
                ToolTip.text: row.detail.notes.detailsHelp
                onClicked: row.detail.editMaterial(row.materialID)
            }
            BusyIndicator {
                visible: row.indexing === "running"
                running: visible
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                ToolTip.visible: visible && indexingHover.hovered
                ToolTip.text: "Indexing…"
                HoverHandler { id: indexingHover }
            }
            Label {
                visible: row.indexing === "indexed"
                text: "\u2315"
                color: DetailTheme.good
                ToolTip.visible: indexedHover.hovered
                ToolTip.text: row.indexingHelp
                HoverHandler { id: indexedHover }
            }
            Button {
                objectName: "indexText"
                visible: row.indexing === "offered"
                text: "Index text"
                flat: true
                enabled: row.indexEnabled
                ToolTip.visible: hovered
                ToolTip.text: row.indexingHelp
                onClicked: row.detail.indexMaterial(row.materialID)
            }
            Button {
                objectName: "materialRemove"
                text: "Remove"
                flat: true
                enabled: row.removeEnabled
                onClicked: row.detail.removeMaterial(row.materialID)
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "materialCaption"
        visible: row.hasCaption
        text: row.caption
        wrapMode: Text.WordWrap
        // A caption may be 4,000 characters: the row shows its start.
        maximumLineCount: 2
        elide: Text.ElideRight
        color: DetailTheme.secondaryText
        font.pixelSize: DetailTheme.captionSize
        Layout.fillWidth: true
        Layout.leftMargin: 44
    }
    Label {
        textFormat: Text.PlainText
        visible: row.photoMoment !== ""
        text: row.photoMoment
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        Layout.leftMargin: 44
    }
    RowLayout {
        visible: row.listen !== ""
        spacing: 6
        Layout.leftMargin: 44
        Button {
            objectName: "listenButton"
            text: DetailTheme.label("\u25B6  " + row.listen)
            flat: true
            enabled: row.listenEnabled
            onClicked: row.detail.listen(row.materialID)
        }
        Label {
            visible: !row.listenEnabled
            text: "Linked audio unavailable"
            color: DetailTheme.orange
            font.pixelSize: DetailTheme.captionSize
        }
    }
}

// A material file's thumbnail, 36 points square with its aspect kept, or the "photo" symbol
// until (or unless) the thumbnail cache has one. Decoration only.
import QtQuick
import QtQuick.Controls
import Nolt

Item {
    id: thumbnail
    property url file
    readonly property string image: App.thumbnails.revision >= 0 ? App.thumbnails.thumbnail(thumbnail.file) : ""

    objectName: "attachmentThumbnail"
    implicitWidth: 36
    implicitHeight: 36
    Accessible.ignored: true
    onFileChanged: App.thumbnails.request(thumbnail.file)
    Component.onCompleted: App.thumbnails.request(thumbnail.file)

    Image {
        objectName: "thumbnailImage"
        anchors.fill: parent
        visible: thumbnail.image !== ""
        source: thumbnail.image
        fillMode: Image.PreserveAspectFit
        asynchronous: false
    }
    Label {
        anchors.centerIn: parent
        visible: thumbnail.image === ""
        text: "\u25A8"
        font.pixelSize: 22
        color: DetailTheme.secondaryText
    }
}

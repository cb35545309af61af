// A photo of a chapter's sharing copy as it will be shared: decoded off the main thread at most
// 700 pixels on its longer side, upright, scaled to fit and at most 220 points high. A progress
// indicator 100 points high stands in until it is decoded, and stays when it cannot be.
import QtQuick
import QtQuick.Controls

Item {
    id: preview
    // The shared photo's data URL; another photo loads afresh and never shows the last one's.
    property string source: ""
    // Names the photo for a screen reader ("Photo 1").
    property string name: ""
    readonly property bool loaded: photo.status === Image.Ready

    objectName: "chapterPhotoPreview"
    implicitWidth: 220
    implicitHeight: preview.loaded ? Math.min(220, photo.implicitHeight) : 100

    Image {
        id: photo
        objectName: "chapterPhoto"
        anchors.fill: parent
        visible: preview.loaded
        source: preview.source
        sourceSize.width: 700
        sourceSize.height: 700
        autoTransform: true
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
        Accessible.role: Accessible.Graphic
        Accessible.name: preview.name
    }
    BusyIndicator {
        objectName: "chapterPhotoLoading"
        anchors.centerIn: parent
        height: 100
        width: 100
        visible: !preview.loaded
        running: visible
        Accessible.name: "Loading " + preview.name
    }
}

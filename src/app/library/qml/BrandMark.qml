// The product's brand mark, `size` points on each side.
import QtQuick

Rectangle {
    property real size: 34

    width: size
    height: size
    radius: size * 0.24
    color: Qt.rgba(0.39, 0.27, 0.34, 1)
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: "N"
        color: "white"
        font.pixelSize: parent.size * 0.55
        font.bold: true
    }
}

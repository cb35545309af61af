// Nolt's square brand mark: a white speech bubble with a quotation mark on a purple rounded
// square, `size` points on each side.
import QtQuick

Item {
    id: mark

    property real size: 32

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Nolt"

    Rectangle {
        anchors.fill: parent
        radius: mark.size * 7 / 32
        color: "#6b4fd8"
        antialiasing: true

        Item {
            id: bubble
            anchors.fill: parent
            anchors.margins: mark.size * 5 / 32

            Rectangle {
                id: body
                width: parent.width
                height: parent.height * 0.78
                radius: height * 0.32
                color: "white"
                antialiasing: true
            }
            // The bubble's tail, a square turned half over below its lower left.
            Rectangle {
                width: parent.width * 0.26
                height: width
                x: parent.width * 0.16
                y: body.height - height * 0.62
                rotation: 45
                color: "white"
                antialiasing: true
            }
            Text {
                anchors.centerIn: body
                anchors.verticalCenterOffset: body.height * 0.16
                text: "\u201C"
                color: "#6b4fd8"
                font.bold: true
                font.pixelSize: Math.max(1, body.height * 1.1)
            }
        }
    }
}

// The recording pill's dot: a filled circle that fades between full and 0.45 opacity while Nolt
// records, a steady pause sign, fully opaque, while it is paused. Where the desktop asks for
// less motion the circle stays still and fully opaque.
import QtQuick
import Nolt

Rectangle {
    id: dot
    property bool paused: false
    property color tint: "#e53935"
    property bool reduceMotion: false

    implicitWidth: 10
    implicitHeight: 10
    radius: paused ? 0 : 5
    color: paused ? "transparent" : tint
    SymbolImage {
        visible: dot.paused
        anchors.centerIn: parent
        symbol: "pause.fill"
        size: 10
        color: dot.tint
    }
    SequentialAnimation on opacity {
        running: !dot.paused && !dot.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.45; duration: 1100; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.45; to: 1; duration: 1100; easing.type: Easing.InOutQuad }
        // A fade stopped part-way would leave the dot dimmed where it stood.
        onRunningChanged: if (!running) dot.opacity = 1
    }
}

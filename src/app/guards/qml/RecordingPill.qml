// The floating recording pill: a pulsing dot (a steady pause sign while paused), the title
// line with any problem below it, pause or resume (not during the audio check), "Stop", and
// collapsing to the dot; dragging the pill moves it. Everything comes from the indicator.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt
import "Symbols.js" as Symbols

Window {
    id: pill
    property RecordingIndicator indicator: null
    // What the indicator says, read once here (none before it is given).
    readonly property string mode: indicator ? indicator.mode : "hidden"
    readonly property string titleText: indicator ? indicator.title : ""
    readonly property string problem: indicator ? indicator.problem : ""
    readonly property bool collapsed: indicator !== null && indicator.collapsed
    readonly property bool paused: mode === "paused"
    readonly property bool checking: mode === "audioCheck"
    readonly property color tint: problem !== "" ? "#f28c28" : (paused ? "#8e8e93" : "#e53935")

    title: "Nolt recording indicator"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    transientParent: null
    color: "transparent"
    width: capsule.implicitWidth
    height: capsule.implicitHeight

    Rectangle {
        id: capsule
        implicitWidth: row.implicitWidth + (pill.collapsed ? 16 : 20)
        implicitHeight: row.implicitHeight + 14
        radius: height / 2
        color: pill.palette.window
        border.width: 1
        border.color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 0.35)
        Accessible.role: Accessible.Grouping
        Accessible.name: pill.indicator ? pill.indicator.accessibleName : ""

        // Dragging the background moves the window.
        MouseArea {
            anchors.fill: parent
            onPressed: pill.startSystemMove()
        }

        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 8

            RecordingDot {
                id: dot
                objectName: "recordingDot"
                paused: pill.paused
                tint: pill.tint
                reduceMotion: pill.indicator !== null && pill.indicator.reduceMotion
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (pill.collapsed) pill.indicator.toggleCollapse()
                }
                ToolTip.visible: dotHover.hovered
                ToolTip.text: (pill.paused ? "Nolt is paused; nothing is being recorded." : "Nolt is recording")
                              + (pill.collapsed ? " Click to expand." : "")
                HoverHandler { id: dotHover }
            }
            Button {
                id: titleButton
                visible: !pill.collapsed
                flat: true
                padding: 0
                Accessible.name: pill.titleText
                ToolTip.visible: hovered
                ToolTip.text: "Show Nolt"
                onClicked: pill.indicator.openNolt()
                contentItem: ColumnLayout {
                    spacing: 1
                    Label {
                        textFormat: Text.PlainText
                        text: pill.titleText
                        font.pixelSize: 12
                        font.bold: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: text !== ""
                        text: pill.problem
                        font.pixelSize: 10
                        color: "#f28c28"
                    }
                }
                background: null
            }
            Button {
                visible: !pill.collapsed && !pill.checking
                flat: true
                display: AbstractButton.IconOnly
                icon.source: Symbols.source(pill.paused ? "play.fill" : "pause.fill")
                icon.width: 12
                icon.height: 12
                text: pill.paused ? "Resume recording" : "Pause recording"
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: pill.paused ? "Resume recording (Ctrl+Shift+P)" : "Pause recording (Ctrl+Shift+P)"
                onClicked: pill.indicator.togglePause()
            }
            Button {
                id: stopButton
                visible: !pill.collapsed
                text: "Stop"
                Accessible.name: pill.checking ? "Stop the audio check" : "Stop recording"
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                onClicked: pill.indicator.stop()
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: stopButton.text
                    color: "white"
                    font.pixelSize: 11
                    font.bold: true
                }
                leftPadding: 10
                rightPadding: 10
                topPadding: 3
                bottomPadding: 3
                background: Rectangle { radius: height / 2; color: "#e53935" }
            }
            Button {
                visible: !pill.collapsed
                flat: true
                display: AbstractButton.IconOnly
                icon.source: Symbols.source("chevron.right")
                icon.width: 12
                icon.height: 12
                text: "Collapse to a dot"
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: "Collapse to a dot"
                onClicked: pill.indicator.toggleCollapse()
            }
        }
    }
}

// The first thing a new person sees: what Nolt is for in one sentence, a drawn example of a note
// line tied to the moment of audio it came from beside one nobody checked, and three ways on:
// the demo meeting (also on Return), recording setup, or skipping. A failed demo says why under
// the buttons.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: welcome

    RowLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, welcome.width - 96)
        spacing: 56

        ColumnLayout {
            spacing: 22
            Layout.maximumWidth: 440
            Layout.preferredWidth: 440
            Layout.alignment: Qt.AlignVCenter

            BrandMark { size: 56 }
            Label {
                text: "Meeting notes you can check against what was said."
                font.family: "DejaVu Serif"
                font.pixelSize: 34
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
            }
            Label {
                text: "Nolt records your calls on this computer, helps you turn rough notes into a clear summary, and lets you play the exact moment behind each line."
                font.pixelSize: 17
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: 10
                Layout.topMargin: 6
                SymbolButton {
                    id: demo
                    objectName: "welcomeDemo"
                    text: "Try a demo meeting (2 min)"
                    symbol: "play.circle.fill"
                    highlighted: true
                    focus: true
                    padding: 10
                    Layout.minimumWidth: 240
                    ToolTip.visible: hovered
                    ToolTip.text: "Opens a short sample meeting. Needs no permissions."
                    ToolTip.delay: 600
                    onClicked: App.onboarding.openDemo()
                }
                SymbolButton {
                    objectName: "welcomeSetUp"
                    text: "Set up recording"
                    symbol: "mic"
                    padding: 10
                    Layout.minimumWidth: 240
                    onClicked: App.onboarding.setUpRecording()
                }
                LinkButton {
                    objectName: "welcomeSkip"
                    text: "Skip for now"
                    Layout.topMargin: 2
                    onClicked: App.onboarding.skipWelcome()
                }
            }
            RowLayout {
                visible: App.onboarding.demoError !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.caution; size: 15; Layout.alignment: Qt.AlignTop }
                Label {
                    objectName: "welcomeDemoError"
                    text: App.onboarding.demoError
                    textFormat: Text.PlainText
                    color: colors.caution
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: 6
                Layout.topMargin: 8
                Layout.fillWidth: true
                SymbolImage { symbol: "lock"; opacity: 0.6; size: 15; Layout.alignment: Qt.AlignTop }
                Label {
                    text: "No account needed. Your notes and audio are saved on this computer, not on a Nolt server."
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        NoteToSourceVignette {
            Layout.preferredWidth: 300
            Layout.alignment: Qt.AlignVCenter
        }
    }

    // The demo button takes the keyboard focus when the screen shows, through the loaders that
    // hold the screen and past the library's list behind it, so that Space presses it and Tab
    // walks on from it.
    Component.onCompleted: demo.forceActiveFocus()

    // Return opens the demo, as the window's default button.
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: demo.clicked()
    }

    NoltColors { id: colors }

    // A static card: a note line checked against the clip it came from, and one not checked.
    component NoteToSourceVignette: Pane {
        padding: 20
        Accessible.role: Accessible.Graphic
        Accessible.name: "Example: a note line linked to the audio it came from, and one not yet checked."
        background: Rectangle { radius: 16; color: cardColors.plumSoft }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 14

            Label { text: "Tovi will send the draft by Tuesday."; font.family: "DejaVu Serif"; Accessible.ignored: true }
            RowLayout {
                spacing: 10
                Accessible.ignored: true
                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    color: cardColors.plum
                    SymbolImage { anchors.centerIn: parent; symbol: "play.fill"; color: "white"; size: 12 }
                }
                Row {
                    spacing: 3
                    height: 36
                    Repeater {
                        model: [8, 14, 22, 12, 28, 18, 34, 24, 16, 30, 20, 12, 26, 18, 10, 22, 14, 8]
                        WaveBar {}
                    }
                }
            }
            RowLayout {
                spacing: 4
                Accessible.ignored: true
                SymbolImage { symbol: "checkmark.circle.fill"; color: cardColors.confirmed; size: 13 }
                Label { text: "Heard at 00:07"; font.pixelSize: 11; font.weight: Font.Medium; color: cardColors.confirmed }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }
            Label { text: "The launch is set for Friday."; font.family: "DejaVu Serif"; opacity: 0.7; Accessible.ignored: true }
            RowLayout {
                spacing: 4
                Accessible.ignored: true
                SymbolImage { symbol: "questionmark.circle"; color: cardColors.caution; size: 13 }
                Label { text: "Not checked yet"; font.pixelSize: 11; font.weight: Font.Medium; color: cardColors.caution }
            }
        }

        NoltColors { id: cardColors }
    }

    // One bar of the drawn clip: solid up to where it played, faint after.
    component WaveBar: Rectangle {
        required property int index
        required property real modelData

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 4
        height: modelData
        radius: 2
        color: barColors.plum
        opacity: index < 7 ? 1 : 0.25

        NoltColors { id: barColors }
    }
}

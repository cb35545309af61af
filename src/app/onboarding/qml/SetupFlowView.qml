// The recording setup flow of either host: the step counter, the message line, the step's
// header and screen (the devices Nolt records, the audio check with its cards, where
// transcription runs) and the footer with its progress dots and buttons. Texts, enabling and
// the buttons' order come from the flow's face.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: view

    // The first run's flow unless the host gives its own.
    property SetupFlowFacade flow: App.onboarding.flow

    ScrollView {
        id: scroll
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: divider.top }
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            x: Math.max(24, (scroll.availableWidth - width) / 2)
            width: Math.min(560, scroll.availableWidth - 48)
            spacing: 14

            Item { Layout.preferredHeight: 16 }
            Label {
                textFormat: Text.PlainText
                objectName: "setupStepCounter"
                text: view.flow.counter
                font.weight: Font.Medium
                opacity: 0.7
            }
            RowLayout {
                visible: view.flow.message !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage {
                    symbol: view.flow.messageIsError ? "exclamationmark.triangle.fill" : "info.circle"
                    color: view.flow.messageIsError ? colors.caution : palette.windowText
                    Layout.alignment: Qt.AlignTop
                }
                Label {
                    objectName: "setupMessage"
                    text: view.flow.message
                    textFormat: Text.PlainText
                    color: view.flow.messageIsError ? colors.caution : palette.windowText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            ColumnLayout {
                visible: view.flow.showsCaptureMode
                spacing: 6
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: view.flow.captureModeQuestion; font.weight: Font.DemiBold }
                RowLayout {
                    spacing: 0
                    Button {
                        objectName: "setupThisComputer"
                        text: "This computer"
                        checkable: true
                        checked: !view.flow.otherDevice
                        AccessibleClick {}
                        onClicked: view.flow.chooseOtherDevice(false)
                    }
                    Button {
                        objectName: "setupOtherDevice"
                        text: "Another device"
                        checkable: true
                        checked: view.flow.otherDevice
                        AccessibleClick {}
                        onClicked: view.flow.chooseOtherDevice(true)
                    }
                }
                CheckBox {
                    objectName: "setupRemember"
                    text: view.flow.rememberTitle
                    checked: view.flow.rememberChoice
                    AccessibleClick {}
                    onToggled: view.flow.setRememberChoice(checked)
                }
                Label {
                    textFormat: Text.PlainText
                    text: view.flow.rememberCaption
                    font.pixelSize: 11
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            SetupStepHeader {
                symbol: view.flow.headerSymbol
                title: view.flow.headerTitle
                text: view.flow.headerText
                Layout.fillWidth: true
            }
            SetupDeviceStep {
                visible: view.flow.step === "microphone" || view.flow.step === "systemAudio"
                flow: view.flow
                Layout.fillWidth: true
            }
            SetupAudioCheckStep {
                visible: view.flow.step === "audioCheck"
                flow: view.flow
                Layout.fillWidth: true
            }
            SetupTranscriptionStep {
                visible: view.flow.step === "transcription"
                flow: view.flow
                Layout.fillWidth: true
            }
            Item { Layout.preferredHeight: 16 }
        }
    }

    Rectangle {
        id: divider
        anchors { left: parent.left; right: parent.right; bottom: footer.top }
        height: 1
        color: palette.mid
    }

    RowLayout {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        spacing: 10

        Row {
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: view.flow.counter
            Repeater {
                model: view.flow.dots
                Rectangle {
                    required property bool modelData
                    width: 7
                    height: 7
                    radius: 3.5
                    color: dotColors.plum
                    opacity: modelData ? 1 : 0.2
                    NoltColors { id: dotColors }
                }
            }
        }
        Item { Layout.fillWidth: true }
        LinkButton {
            objectName: "setupSkip"
            visible: view.flow.offersSkip
            text: "Skip for now"
            onClicked: view.flow.skip()
        }
        Button {
            objectName: "setupBack"
            visible: view.flow.offersBack
            text: "Back"
            Accessible.name: text
            onClicked: view.flow.back()
        }
        LinkButton {
            objectName: "setupDecideLater"
            visible: view.flow.offersDecideLater
            text: "Decide AI later"
            ToolTip.visible: hovered
            ToolTip.text: "Keep the current AI choices. Change them anytime in Settings → AI & cost."
            onClicked: view.flow.decideLater()
        }
        // At most two: "Not now" beside "Start recording" on the last step of the sheet.
        Button {
            objectName: "setupSecondary"
            visible: view.flow.buttons.length > 1
            text: visible ? view.flow.buttons[0].label : ""
            Accessible.name: text
            onClicked: view.flow.press(view.flow.buttons[0].action)
        }
        Button {
            objectName: "setupNext"
            readonly property setupButtonValue button: view.flow.buttons[view.flow.buttons.length - 1]
            text: button.label
            highlighted: button.prominent
            enabled: button.enabled
            // A keyboard user starts each step on its way on.
            focus: true
            Accessible.name: text
            onClicked: view.flow.press(button.action)
        }
    }

    // Return takes the default button, where the step has one.
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: {
            const buttons = view.flow.buttons
            for (let i = 0; i < buttons.length; ++i) {
                if (buttons[i].isDefault && buttons[i].enabled) view.flow.press(buttons[i].action)
            }
        }
    }

    Component.onCompleted: view.flow.refresh()

    NoltColors { id: colors }
}

// The private setup panel: the plan's recommendation (and, in full form, its message), the
// writer picker, the no-writer notice, then either the start block with its estimate or the
// step list with the actions of the runner's phase, and the Ollama note. Texts, enabling and
// state come from the AI setup's faces.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: panel

    property AISetupFacade setup: null
    readonly property PrivateSetupFacade steps: setup ? setup.privateSetup : null
    property bool compact: false

    spacing: 8

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: panel.setup ? panel.setup.recommendationLine : ""
        wrapMode: Text.WordWrap
        font.weight: Font.Medium
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: !panel.compact && text !== ""
        text: panel.setup ? panel.setup.planMessage : ""
        wrapMode: Text.WordWrap
        opacity: 0.7
    }

    ColumnLayout {
        visible: panel.steps !== null && panel.steps.pickerShown
        spacing: 4
        Label {
            textFormat: Text.PlainText
            text: panel.steps ? panel.steps.pickerCaption : ""
            opacity: 0.7
        }
        Repeater {
            model: panel.steps ? panel.steps.writerOptions : []
            RadioButton {
                required property writerOptionValue modelData
                text: modelData.noSpace === "" ? modelData.label : modelData.label + " — " + modelData.noSpace
                checked: modelData.chosen
                AccessibleClick {}
                enabled: modelData.enabled
                Accessible.name: text
                onClicked: panel.steps.chooseWriter(modelData.id)
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.steps ? panel.steps.noWriterNotice : ""
        wrapMode: Text.WordWrap
        opacity: 0.7
    }

    RowLayout {
        visible: panel.steps !== null && !panel.steps.progressShown
        spacing: 12
        Button {
            text: panel.steps ? panel.steps.startTitle : ""
            highlighted: true
            Layout.minimumWidth: 180
            Accessible.name: text
            // The button goes with the start: the keyboard goes on to the progress's first control.
            onClicked: {
                if (activeFocus) progressButtons.keyboardInside = true
                panel.steps.start()
            }
            // Back after "Choose again": the keyboard that was on the progress's buttons.
            onVisibleChanged: {
                if (visible && progressButtons.keyboardInside) {
                    progressButtons.keyboardInside = false
                    forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: panel.steps ? panel.steps.estimate : ""
            wrapMode: Text.WordWrap
            opacity: 0.7
        }
    }

    Rectangle {
        Layout.fillWidth: true
        visible: panel.steps !== null && panel.steps.progressShown
        implicitHeight: stepList.implicitHeight + 16
        radius: 8
        color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b, 0.7)
        ColumnLayout {
            id: stepList
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            spacing: 8
            Repeater {
                model: panel.steps ? panel.steps.steps : []
                RowLayout {
                    id: stepRow
                    required property privateStepValue modelData
                    Layout.fillWidth: true
                    spacing: 8
                    Item {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 18
                        implicitHeight: 18
                        BusyIndicator {
                            anchors.fill: parent
                            visible: stepRow.modelData.state === "running"
                            running: visible
                        }
                        SymbolImage {
                            anchors.centerIn: parent
                            visible: stepRow.modelData.state !== "running"
                            size: 14
                            symbol: stepRow.modelData.state === "done" ? "checkmark.circle.fill"
                                  : stepRow.modelData.state === "pending" ? "circle.dotted"
                                  : "exclamationmark.triangle.fill"
                            color: stepRow.modelData.state === "done" ? AISetupPalette.confirmed
                                 : stepRow.modelData.state === "pending" ? palette.mid : AISetupPalette.caution
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: stepRow.modelData.title
                            wrapMode: Text.WordWrap
                        }
                        ProgressBar {
                            visible: stepRow.modelData.fraction >= 0
                            Layout.maximumWidth: 260
                            Layout.fillWidth: true
                            from: 0
                            to: 1
                            value: Math.max(0, stepRow.modelData.fraction)
                            Accessible.name: stepRow.modelData.title
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: stepRow.modelData.detail
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            color: stepRow.modelData.state === "running" ? palette.windowText : AISetupPalette.caution
                            opacity: stepRow.modelData.state === "running" ? 0.7 : 1
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        id: progressButtons
        Layout.fillWidth: true
        visible: panel.steps !== null && panel.steps.progressShown
        spacing: 8
        // Set while the keyboard is on its way to these buttons: the phase's buttons are made
        // anew on each change of the runner (a step's progress too), and the button that had
        // the keyboard goes with them; the first new one takes it.
        property bool keyboardInside: false

        Label {
            textFormat: Text.PlainText
            visible: text !== ""
            text: panel.steps ? panel.steps.ready : ""
            color: AISetupPalette.confirmed
            font.bold: true
        }
        Repeater {
            model: panel.steps ? panel.steps.buttons : []
            onItemRemoved: (index, item) => {
                if (item.activeFocus) progressButtons.keyboardInside = true
            }
            onItemAdded: (index, item) => {
                if (!progressButtons.keyboardInside) return
                progressButtons.keyboardInside = false
                item.forceActiveFocus(Qt.TabFocusReason)
            }
            Button {
                required property privateButtonValue modelData
                text: modelData.title
                highlighted: modelData.prominent
                flat: modelData.link
                Accessible.role: modelData.link ? Accessible.Link : Accessible.Button
                Accessible.name: text
                onClicked: panel.steps.act(modelData.action)
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.steps ? panel.steps.note : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.steps ? panel.steps.ollamaNote : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
}

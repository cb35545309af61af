// The "Use Nolt with your AI assistant" sheet: choose the assistant, copy the setup it needs,
// check that the helper answers, a first question to ask, and the helper's place for
// troubleshooting. Each opening starts afresh with detection.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property AssistantSetupFacade setup: null

    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: sheet.fittedWidth(620)
    height: sheet.fittedHeight(680)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    onOpened: if (setup) setup.opened()

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        FocusScrollView {
            id: setupScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            contentHeight: column.implicitHeight
            readonly property Flickable flick: setupScroll.contentItem as Flickable
            // Troubleshooting opens at the bottom of the sheet: bring it into view.
            onContentHeightChanged: if (troubleshooting.checked && flick) flick.contentY = Math.max(0, contentHeight - availableHeight)

            ColumnLayout {
                id: column
                width: setupScroll.availableWidth
                spacing: 18

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        text: "Use Nolt with your AI assistant"
                        font.pixelSize: 22
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: sheet.setup ? sheet.setup.headerText : ""
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                    }
                }

                Pane {
                    Layout.fillWidth: true
                    padding: 12
                    background: Rectangle {
                        radius: 8
                        color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.08)
                    }
                    ColumnLayout {
                        width: parent.width
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: "Your assistant reads the meetings it asks for; that content goes to your assistant's provider under your plan."
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: sheet.setup ? sheet.setup.materialsText : ""
                            wrapMode: Text.WordWrap
                            opacity: 0.7
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        text: "1. Choose your assistant"
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    SegmentRow {
                        Layout.fillWidth: true
                        titles: sheet.setup ? sheet.setup.clients : []
                        currentIndex: sheet.setup ? sheet.setup.clientIndex : 0
                        onChosen: index => sheet.setup.clientIndex = index
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: sheet.setup ? sheet.setup.detectionText : ""
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.setup ? sheet.setup.snippetHeading : ""
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: warningText.text !== ""
                        SymbolImage {
                            Layout.alignment: Qt.AlignTop
                            symbol: "exclamationmark.triangle.fill"
                            size: 14
                            color: "#e65100"
                        }
                        Label {
                            id: warningText
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: sheet.setup ? sheet.setup.locationWarning : ""
                            wrapMode: Text.WordWrap
                            color: "#e65100"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: sheet.setup ? sheet.setup.instruction : ""
                        wrapMode: Text.WordWrap
                    }
                    FocusTextArea {
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        font.family: "monospace"
                        wrapMode: TextEdit.WrapAnywhere
                        text: sheet.setup ? sheet.setup.snippet : ""
                        Accessible.name: "Setup for your assistant"
                    }
                    RowLayout {
                        Button {
                            text: sheet.setup ? sheet.setup.copyTitle : "Copy"
                            Accessible.name: text
                            onClicked: sheet.setup.copy()
                        }
                        Button {
                            visible: sheet.setup !== null && sheet.setup.canWriteConfiguration
                            text: sheet.setup ? sheet.setup.writeTitle : ""
                            Accessible.name: text
                            onClicked: sheet.setup.writeConfiguration()
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: sheet.setup ? sheet.setup.editCaption : ""
                        wrapMode: Text.WordWrap
                        font.pixelSize: 11
                        opacity: 0.7
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: sheet.setup ? sheet.setup.written : ""
                        wrapMode: Text.WordWrap
                        Accessible.name: text
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        text: "3. Check that it works"
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Button {
                            text: "Test connection"
                            enabled: sheet.setup !== null && !sheet.setup.testRunning
                            Accessible.name: text
                            onClicked: sheet.setup.runTest()
                        }
                        BusyIndicator {
                            visible: sheet.setup !== null && sheet.setup.testRunning
                            running: visible
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: sheet.setup !== null && !sheet.setup.testRunning
                            text: sheet.setup ? sheet.setup.testText : ""
                            wrapMode: Text.WordWrap
                            color: sheet.setup && sheet.setup.testState === "passed" ? "#2e7d32"
                                 : sheet.setup && sheet.setup.testState === "failed" ? "#e65100" : palette.windowText
                            opacity: sheet.setup && sheet.setup.testState === "idle" ? 0.7 : 1
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        text: "4. Ask a question"
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Restart your assistant, then try: \u201cWhat did we decide about the launch date?\u201d or \u201cList my action items from last week.\u201d Answers say which statements a person confirmed against the recording; anything else is labeled unverified."
                        wrapMode: Text.WordWrap
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Button {
                        id: troubleshooting
                        text: "Troubleshooting"
                        flat: true
                        checkable: true
                        icon.name: checked ? "pan-down-symbolic" : "pan-end-symbolic"
                        Accessible.name: text
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: troubleshooting.checked
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: "Helper" }
                            TextEdit {
                                Layout.fillWidth: true
                                readOnly: true
                                selectByMouse: true
                                font.family: "monospace"
                                font.pixelSize: 11
                                color: palette.windowText
                                wrapMode: TextEdit.WrapAnywhere
                                text: sheet.setup ? sheet.setup.helperPath : ""
                                Accessible.name: "Helper"
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "If you move Nolt to another folder, copy the setup again so the path matches."
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Button {
                                text: "Show helper in file manager"
                                Accessible.name: text
                                onClicked: sheet.setup.revealHelper()
                            }
                            Button {
                                text: "Rebuild search index"
                                visible: sheet.setup ? sheet.setup.canRebuild : false
                                Accessible.name: text
                                onClicked: sheet.setup.rebuildIndex()
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: sheet.setup ? sheet.setup.rebuildState : ""
                            wrapMode: Text.WordWrap
                            font.pixelSize: 11
                            opacity: 0.7
                            Accessible.name: text
                        }
                    }
                }
            }
        }

        MenuSeparator { Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                text: "Done"
                highlighted: true
                Accessible.name: text
                onClicked: sheet.close()
                Keys.onReturnPressed: sheet.close()
            }
        }
    }
}

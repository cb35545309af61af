// The subscription panel: the introduction, one card per subscription tool (Claude Code, then
// Codex) with its sign-in state, "Use for notes" or "Writing your notes", the guidance and the
// commands to run in a terminal with their copy buttons, then the upload warning, the Codex
// notice and "Check again". Only the command copied last reads "Copied". Texts and state come
// from the panel's face.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: panel

    property SubscriptionPanelFacade subscriptions: null

    spacing: 8

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: panel.subscriptions ? panel.subscriptions.introduction : ""
        wrapMode: Text.WordWrap
        opacity: 0.7
    }

    Repeater {
        model: panel.subscriptions ? panel.subscriptions.rows : []

        Rectangle {
            id: card

            required property subscriptionRowValue modelData
            required property int index

            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 16
            radius: 8
            color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b, 0.7)
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.20)

            ColumnLayout {
                id: cardColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Item {
                        implicitWidth: 18
                        implicitHeight: 18
                        BusyIndicator {
                            anchors.fill: parent
                            visible: card.modelData.symbol === "checking"
                            running: visible
                        }
                        SymbolImage {
                            anchors.centerIn: parent
                            visible: card.modelData.symbol !== "checking"
                            size: 16
                            symbol: card.modelData.symbol === "signedIn" ? "checkmark.circle.fill"
                                  : card.modelData.symbol === "notInstalled" ? "arrow.down.circle" : "exclamationmark.circle"
                            color: card.modelData.symbol === "signedIn" ? AISetupPalette.confirmed
                                 : card.modelData.symbol === "notInstalled" ? palette.placeholderText : AISetupPalette.caution
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: card.modelData.headline
                        font.weight: Font.Medium
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    RowLayout {
                        visible: card.modelData.writing
                        spacing: 3
                        SymbolImage {
                            symbol: "checkmark"
                            size: 11
                            color: AISetupPalette.confirmed
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: panel.subscriptions ? panel.subscriptions.writingText : ""
                            font.pixelSize: 11
                            color: AISetupPalette.confirmed
                        }
                    }
                    Button {
                        visible: !card.modelData.writing
                        enabled: card.modelData.usable
                        text: panel.subscriptions ? panel.subscriptions.useText : ""
                        Accessible.name: card.modelData.useName
                        onClicked: panel.subscriptions.use(card.index)
                    }
                }

                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.leftMargin: 26
                    visible: text !== ""
                    text: card.modelData.guidance
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    opacity: 0.7
                }

                Repeater {
                    model: card.modelData.commands

                    RowLayout {
                        id: commandRow

                        required property string modelData
                        required property int index

                        Layout.fillWidth: true
                        Layout.leftMargin: 26
                        spacing: 8
                        TextEdit {
                            Layout.fillWidth: true
                            text: commandRow.modelData
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            font.family: "monospace"
                            font.pixelSize: 11
                            color: palette.windowText
                            leftPadding: 6
                            rightPadding: 6
                            topPadding: 3
                            bottomPadding: 3
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            Rectangle {
                                anchors.fill: parent
                                z: -1
                                radius: 4
                                color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
                            }
                        }
                        Button {
                            readonly property bool isCopied: panel.subscriptions !== null
                                                             && panel.subscriptions.copied === commandRow.modelData
                            text: !panel.subscriptions ? "" : isCopied ? panel.subscriptions.copiedText
                                                                       : panel.subscriptions.copyText
                            font.pixelSize: 11
                            // The command it copies tells the copy buttons apart.
                            Accessible.name: text + " " + commandRow.modelData
                            onClicked: panel.subscriptions.copy(commandRow.modelData)
                        }
                        LinkButton {
                            visible: card.modelData.installGuide && commandRow.index === 1
                            text: panel.subscriptions ? panel.subscriptions.installGuideText : ""
                            Accessible.name: text + " " + card.modelData.name
                            onClicked: panel.subscriptions.openInstallGuide(card.index)
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: warning.text !== ""
        spacing: 5
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            symbol: "exclamationmark.circle"
            size: 12
            color: AISetupPalette.caution
        }
        Label {
            textFormat: Text.PlainText
            id: warning
            Layout.fillWidth: true
            text: panel.subscriptions ? panel.subscriptions.transcriptionWarning : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: AISetupPalette.caution
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: panel.subscriptions ? panel.subscriptions.codexNotice : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: AISetupPalette.caution
    }
    Button {
        text: panel.subscriptions ? panel.subscriptions.checkAgainText : ""
        Accessible.name: text
        onClicked: panel.subscriptions.checkAgain()
    }
}

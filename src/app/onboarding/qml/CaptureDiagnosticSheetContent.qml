// The audio check sheet's content below its header: the description, the route and the action
// row (the start button, or the countdown with "Stop early"), then a scrolling body with the
// instructions, the live counts, the start error, the result of each track and the copy
// button. Made afresh each time the sheet opens (CaptureDiagnosticSheet loads it), so that its
// rows are never rebuilt while the sheet lays itself out.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: content

    property CaptureDiagnosticFacade check: null

    spacing: 16

    component Caption: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 12
        visible: text !== ""
    }
    component SymbolLabel: RowLayout {
        id: symbolLabel
        property string symbol
        property string text
        property color color: palette.windowText
        property bool heading: false
        Layout.fillWidth: true
        spacing: 6
        SymbolImage {
            symbol: symbolLabel.symbol
            color: symbolLabel.color
            size: 16
            Layout.alignment: Qt.AlignTop
        }
        Label {
            Layout.fillWidth: true
            text: symbolLabel.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: symbolLabel.color
            font.weight: symbolLabel.heading ? Font.DemiBold : Font.Normal
            Accessible.name: text
        }
    }
    component SettingsButton: Button {
        id: settingsButton
        property string section
        visible: text !== ""
        Accessible.name: text
        onClicked: content.check.openSettings(settingsButton.section)
    }
    component WarningCard: Rectangle {
        id: warning
        property diagnosticCardValue card
        Layout.fillWidth: true
        implicitHeight: warningColumn.implicitHeight + 24
        radius: 9
        color: Qt.rgba(colors.caution.r, colors.caution.g, colors.caution.b, 0.1)
        ColumnLayout {
            id: warningColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 7
            SymbolLabel {
                symbol: "exclamationmark.triangle.fill"
                text: warning.card.title
                color: colors.caution
                heading: true
            }
            Label {
                Layout.fillWidth: true
                text: warning.card.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: warning.card.nextStep
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                opacity: 0.7
            }
            SettingsButton {
                text: warning.card.settingsLabel
                section: warning.card.settingsSection
            }
        }
    }

    function toneColor(tone: string): color {
        if (tone === "green") return colors.confirmed
        if (tone === "orange") return colors.caution
        return Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
    }


    Label {
        Layout.fillWidth: true
        text: content.check ? content.check.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        opacity: 0.7
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 3
        Repeater {
            model: content.check ? content.check.routeLines : []
            Caption {
                required property string modelData
                required property int index
                text: modelData
                opacity: index === 2 ? 0.7 : 1
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: content.check !== null && content.check.countdown !== ""
        spacing: 12
        BusyIndicator {
            running: parent.visible
            implicitWidth: 24
            implicitHeight: 24
        }
        Label {
            objectName: "audioCheckCountdown"
            Layout.fillWidth: true
            text: content.check ? content.check.countdown : ""
            textFormat: Text.PlainText
            Accessible.name: text
        }
        Button {
            id: stopEarly
            objectName: "audioCheckStopEarly"
            text: "Stop early"
            Accessible.name: text
            onClicked: content.check.stopEarly()
            // A hidden control keeps the keyboard: the one shown in its place takes it over.
            onVisibleChanged: if (visible && startButton.activeFocus) forceActiveFocus(Qt.TabFocusReason)
        }
    }
    Button {
        id: startButton
        objectName: "audioCheckStart"
        visible: content.check !== null && content.check.startButton !== ""
        text: content.check ? content.check.startButton : ""
        enabled: content.check !== null && content.check.startEnabled
        highlighted: true
        Accessible.name: text
        onClicked: content.check.start()
        onVisibleChanged: if (visible && stopEarly.activeFocus) forceActiveFocus(Qt.TabFocusReason)
    }

    FocusScrollView {
        id: body
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        ColumnLayout {
            width: body.availableWidth - 14
            spacing: 12

            Rectangle {
                objectName: "audioCheckInstructions"
                visible: content.check !== null && content.check.showsInstructions
                Layout.fillWidth: true
                implicitHeight: instructions.implicitHeight + 28
                radius: 9
                color: Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.3)
                ColumnLayout {
                    id: instructions
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
                    spacing: 12
                    SymbolLabel {
                        visible: content.check !== null && content.check.lastPassed !== ""
                        symbol: "checkmark.circle.fill"
                        text: content.check ? content.check.lastPassed : ""
                        color: colors.confirmed
                    }
                    Label {
                        visible: content.check !== null && content.check.lastPassed !== ""
                        Layout.fillWidth: true
                        text: content.check ? content.check.lastPassedNote : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        opacity: 0.7
                    }
                    MenuSeparator {
                        visible: content.check !== null && content.check.lastPassed !== ""
                        Layout.fillWidth: true
                    }
                    SymbolLabel { symbol: "mic.fill"; text: content.check ? content.check.speak : "" }
                    SymbolLabel { symbol: "speaker.wave.2.fill"; text: content.check ? content.check.play : "" }
                    Label {
                        Layout.fillWidth: true
                        text: content.check ? content.check.after : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        opacity: 0.7
                    }
                }
            }

            Caption {
                objectName: "audioCheckLiveCounts"
                text: content.check ? content.check.liveCounts : ""
                opacity: 0.7
            }

            Repeater {
                model: content.check ? content.check.errorCards : []
                WarningCard {
                    required property diagnosticCardValue modelData
                    card: modelData
                }
            }

            ColumnLayout {
                objectName: "audioCheckReport"
                visible: content.check !== null && content.check.showsReport
                Layout.fillWidth: true
                spacing: 12

                Repeater {
                    model: content.check ? content.check.routeCards : []
                    WarningCard {
                        required property diagnosticCardValue modelData
                        card: modelData
                    }
                }
                SymbolLabel {
                    visible: content.check !== null && content.check.engineLineIsNotice
                    symbol: "info.circle"
                    text: content.check ? content.check.engineLine : ""
                    color: content.toneColor("secondary")
                }
                Caption {
                    visible: content.check !== null && !content.check.engineLineIsNotice && text !== ""
                    text: content.check ? content.check.engineLine : ""
                    opacity: 0.7
                }
                SymbolLabel {
                    objectName: "audioCheckSummary"
                    symbol: content.check && content.check.summaryPassed ? "checkmark.circle.fill"
                                                                    : "exclamationmark.triangle.fill"
                    text: content.check ? content.check.summary : ""
                    color: content.check && content.check.summaryPassed ? colors.confirmed : colors.caution
                    heading: true
                }

                Repeater {
                    model: content.check ? content.check.tracks : []
                    Rectangle {
                        id: trackRow
                        required property diagnosticTrackValue modelData
                        objectName: "audioCheckTrack_" + modelData.source
                        Layout.fillWidth: true
                        implicitHeight: trackColumn.implicitHeight + 24
                        radius: 9
                        color: Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.3)
                        ColumnLayout {
                            id: trackColumn
                            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                            spacing: 7
                            RowLayout {
                                Layout.fillWidth: true
                                SymbolLabel {
                                    symbol: trackRow.modelData.symbol
                                    text: trackRow.modelData.title
                                    color: content.toneColor(trackRow.modelData.tone)
                                    heading: true
                                }
                                Button {
                                    objectName: "audioCheckPlay_" + trackRow.modelData.source
                                    visible: trackRow.modelData.playButton !== ""
                                    text: trackRow.modelData.playButton
                                    Accessible.name: text + " " + trackRow.modelData.title
                                    onClicked: content.check.playTrack(trackRow.modelData.source)
                                }
                            }
                            Label {
                                objectName: "audioCheckStatus_" + trackRow.modelData.source
                                Layout.fillWidth: true
                                text: trackRow.modelData.status
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                Accessible.name: text
                            }
                            Label {
                                visible: text !== ""
                                Layout.fillWidth: true
                                text: trackRow.modelData.advice
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                opacity: 0.7
                            }
                            SettingsButton {
                                text: trackRow.modelData.settingsLabel
                                section: trackRow.modelData.settingsSection
                            }
                            Caption {
                                text: trackRow.modelData.measurement
                                opacity: 0.7
                            }
                        }
                    }
                }

                Repeater {
                    model: content.check ? content.check.reportCards : []
                    WarningCard {
                        required property diagnosticCardValue modelData
                        card: modelData
                    }
                }
            }

            Button {
                objectName: "audioCheckCopy"
                visible: content.check !== null && content.check.copyButton !== ""
                text: content.check ? content.check.copyButton : ""
                font.pixelSize: 12
                Accessible.name: text
                onClicked: content.check.copyTechnicalDetails()
            }
        }
    }

    NoltColors { id: colors }
}

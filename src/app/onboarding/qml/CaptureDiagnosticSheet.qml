// The audio check sheet: a fixed header with "Done", the description, the route and the action
// row (the start button, or the countdown with "Stop early"), then a scrolling body with the
// instructions, the live counts, the start error, the result of each track and the copy
// button. What it shows comes from the check's face; the alert says when the sound settings
// could not be opened.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property CaptureDiagnosticFacade check: null

    objectName: "audioCheckSheet"
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: sheet.fittedWidth(640)
    height: sheet.fittedHeight(560)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 22
    title: check ? check.title : ""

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
        onClicked: sheet.check.openSettings(settingsButton.section)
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

    header: Item {
        implicitHeight: headerRow.implicitHeight + 22
        RowLayout {
            id: headerRow
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 22; rightMargin: 22 }
            Label {
                Layout.fillWidth: true
                text: sheet.check ? sheet.check.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                objectName: "audioCheckDone"
                text: "Done"
                Accessible.name: text
                onClicked: sheet.reject()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: sheet.check ? sheet.check.description : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            opacity: 0.7
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Repeater {
                model: sheet.check ? sheet.check.routeLines : []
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
            visible: sheet.check !== null && sheet.check.countdown !== ""
            spacing: 12
            BusyIndicator {
                running: parent.visible
                implicitWidth: 24
                implicitHeight: 24
            }
            Label {
                objectName: "audioCheckCountdown"
                Layout.fillWidth: true
                text: sheet.check ? sheet.check.countdown : ""
                textFormat: Text.PlainText
                Accessible.name: text
            }
            Button {
                objectName: "audioCheckStopEarly"
                text: "Stop early"
                Accessible.name: text
                onClicked: sheet.check.stopEarly()
            }
        }
        Button {
            objectName: "audioCheckStart"
            visible: sheet.check !== null && sheet.check.startButton !== ""
            text: sheet.check ? sheet.check.startButton : ""
            enabled: sheet.check !== null && sheet.check.startEnabled
            highlighted: true
            Accessible.name: text
            onClicked: sheet.check.start()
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
                    visible: sheet.check !== null && sheet.check.showsInstructions
                    Layout.fillWidth: true
                    implicitHeight: instructions.implicitHeight + 28
                    radius: 9
                    color: Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.3)
                    ColumnLayout {
                        id: instructions
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
                        spacing: 12
                        SymbolLabel {
                            visible: sheet.check !== null && sheet.check.lastPassed !== ""
                            symbol: "checkmark.circle.fill"
                            text: sheet.check ? sheet.check.lastPassed : ""
                            color: colors.confirmed
                        }
                        Label {
                            visible: sheet.check !== null && sheet.check.lastPassed !== ""
                            Layout.fillWidth: true
                            text: sheet.check ? sheet.check.lastPassedNote : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            opacity: 0.7
                        }
                        MenuSeparator {
                            visible: sheet.check !== null && sheet.check.lastPassed !== ""
                            Layout.fillWidth: true
                        }
                        SymbolLabel { symbol: "mic.fill"; text: sheet.check ? sheet.check.speak : "" }
                        SymbolLabel { symbol: "speaker.wave.2.fill"; text: sheet.check ? sheet.check.play : "" }
                        Label {
                            Layout.fillWidth: true
                            text: sheet.check ? sheet.check.after : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            opacity: 0.7
                        }
                    }
                }

                Caption {
                    objectName: "audioCheckLiveCounts"
                    text: sheet.check ? sheet.check.liveCounts : ""
                    opacity: 0.7
                }

                Repeater {
                    model: sheet.check ? sheet.check.errorCards : []
                    WarningCard {
                        required property diagnosticCardValue modelData
                        card: modelData
                    }
                }

                ColumnLayout {
                    objectName: "audioCheckReport"
                    visible: sheet.check !== null && sheet.check.showsReport
                    Layout.fillWidth: true
                    spacing: 12

                    Repeater {
                        model: sheet.check ? sheet.check.routeCards : []
                        WarningCard {
                            required property diagnosticCardValue modelData
                            card: modelData
                        }
                    }
                    SymbolLabel {
                        visible: sheet.check !== null && sheet.check.engineLineIsNotice
                        symbol: "info.circle"
                        text: sheet.check ? sheet.check.engineLine : ""
                        color: sheet.toneColor("secondary")
                    }
                    Caption {
                        visible: sheet.check !== null && !sheet.check.engineLineIsNotice && text !== ""
                        text: sheet.check ? sheet.check.engineLine : ""
                        opacity: 0.7
                    }
                    SymbolLabel {
                        objectName: "audioCheckSummary"
                        symbol: sheet.check && sheet.check.summaryPassed ? "checkmark.circle.fill"
                                                                        : "exclamationmark.triangle.fill"
                        text: sheet.check ? sheet.check.summary : ""
                        color: sheet.check && sheet.check.summaryPassed ? colors.confirmed : colors.caution
                        heading: true
                    }

                    Repeater {
                        model: sheet.check ? sheet.check.tracks : []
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
                                        color: sheet.toneColor(trackRow.modelData.tone)
                                        heading: true
                                    }
                                    Button {
                                        objectName: "audioCheckPlay_" + trackRow.modelData.source
                                        visible: trackRow.modelData.playButton !== ""
                                        text: trackRow.modelData.playButton
                                        Accessible.name: text + " " + trackRow.modelData.title
                                        onClicked: sheet.check.playTrack(trackRow.modelData.source)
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
                        model: sheet.check ? sheet.check.reportCards : []
                        WarningCard {
                            required property diagnosticCardValue modelData
                            card: modelData
                        }
                    }
                }

                Button {
                    objectName: "audioCheckCopy"
                    visible: sheet.check !== null && sheet.check.copyButton !== ""
                    text: sheet.check ? sheet.check.copyButton : ""
                    font.pixelSize: 12
                    Accessible.name: text
                    onClicked: sheet.check.copyTechnicalDetails()
                }
            }
        }
    }

    Sheet {
        objectName: "audioCheckSettingsError"
        parent: Overlay.overlay
        anchors.centerIn: Overlay.overlay
        width: sheet.fittedWidth(420)
        modal: true
        closePolicy: Popup.CloseOnEscape
        padding: 20
        title: sheet.check ? sheet.check.settingsErrorTitle : ""
        visible: sheet.check !== null && sheet.check.settingsError
        standardButtons: Dialog.Ok
        onAccepted: sheet.check.dismissSettingsError()
        onRejected: sheet.check.dismissSettingsError()
        Label {
            width: parent.width
            text: sheet.check ? sheet.check.settingsErrorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }

    NoltColors { id: colors }
}

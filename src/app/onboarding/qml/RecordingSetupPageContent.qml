// The recording setup page's content: the header with "Recheck", the reason a recording could
// not start, the devices, transcription, sources and audio check cards in a scrolling column,
// then the footer. Made afresh each time the page opens, so that its rows are never laid out
// while the page is hidden.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: sheet

    property RecordingSetupPageFacade page: App.settings ? App.settings.recordingSetup : null

    spacing: 14

    component Card: Rectangle {
        id: card
        default property alias content: column.data
        property int gap: 10
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 28
        radius: 12
        color: Qt.rgba(0.5, 0.5, 0.5, 0.08)
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 14
            spacing: card.gap
        }
    }
    component Caption: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        opacity: 0.7
        font.pixelSize: 12
        visible: text !== ""
    }
    component Heading: Label {
        font.bold: true
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    FocusScrollView {
        id: scroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 18

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 5
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.page ? sheet.page.title : ""
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Caption { text: sheet.page ? sheet.page.subtitle : ""; font.pixelSize: 13 }
                }
                Button {
                    text: sheet.page ? sheet.page.recheckTitle : ""
                    Layout.alignment: Qt.AlignTop
                    ToolTip.visible: hovered
                    ToolTip.text: sheet.page ? sheet.page.recheckHelp : ""
                    Accessible.name: text
                    Accessible.description: ToolTip.text
                    onClicked: sheet.page.refresh()
                }
            }

            Rectangle {
                visible: sheet.page !== null && sheet.page.errorBanner !== ""
                Layout.fillWidth: true
                implicitHeight: banner.implicitHeight + 24
                radius: 9
                color: Qt.rgba(colors.caution.r, colors.caution.g, colors.caution.b, 0.1)
                ColumnLayout {
                    id: banner
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    RowLayout {
                        spacing: 6
                        SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.caution }
                        Label {
                            textFormat: Text.PlainText
                            text: sheet.page ? sheet.page.errorBanner : ""
                            color: colors.caution
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.page ? sheet.page.errorHint : ""
                        color: colors.caution
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }

            Card {
                gap: 5
                Heading { text: sheet.page ? sheet.page.devicesTitle : "" }
                RowLayout {
                    spacing: 8
                    Label { textFormat: Text.PlainText; text: sheet.page ? sheet.page.captureModeQuestion : "" }
                    Button {
                        objectName: "setupPageThisComputer"
                        text: "This computer"
                        checkable: true
                        checked: sheet.page !== null && !sheet.page.otherDevice
                        AccessibleClick {}
                        onClicked: sheet.page.chooseOtherDevice(false)
                    }
                    Button {
                        objectName: "setupPageOtherDevice"
                        text: "Another device"
                        checkable: true
                        checked: sheet.page !== null && sheet.page.otherDevice
                        AccessibleClick {}
                        onClicked: sheet.page.chooseOtherDevice(true)
                    }
                }
                CheckBox {
                    objectName: "setupPageRemember"
                    text: sheet.page ? sheet.page.rememberTitle : ""
                    checked: sheet.page !== null && sheet.page.rememberChoice
                    AccessibleClick {}
                    onToggled: sheet.page.setRememberChoice(checked)
                }
                Caption { text: sheet.page ? sheet.page.devicesCaption : "" }
                Label { text: sheet.page ? sheet.page.microphoneLine : ""; textFormat: Text.PlainText }
                SetupInputPicker {
                    flow: sheet.page ? sheet.page.check : null
                    Layout.fillWidth: true
                }
                Label { text: sheet.page ? sheet.page.playbackLine : ""; textFormat: Text.PlainText }
                Caption { text: sheet.page ? sheet.page.routeAdvice : "" }
                Caption { text: sheet.page ? sheet.page.headsetNote : "" }
            }

            Card {
                Heading { text: sheet.page ? sheet.page.transcriptionTitle : "" }
                Caption { text: sheet.page ? sheet.page.transcriptionCaption : ""; font.pixelSize: 13 }
                Repeater {
                    model: sheet.page ? sheet.page.engines : []
                    RadioButton {
                        id: engine
                        required property setupEngineRowValue modelData
                        required property int index
                        objectName: "setupPageEngine" + index
                        Layout.fillWidth: true
                        checked: modelData.selected
                        AccessibleClick {}
                        text: modelData.title
                        Accessible.name: modelData.title
                        Accessible.description: modelData.subtitle
                        onClicked: sheet.page.chooseEngine(index)
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label {
                                textFormat: Text.PlainText
                                leftPadding: engine.indicator.width + engine.spacing
                                text: engine.modelData.title
                                font.weight: Font.Medium
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                            }
                            Caption {
                                leftPadding: engine.indicator.width + engine.spacing
                                text: engine.modelData.subtitle
                            }
                        }
                    }
                }
                SystemSpeechModelRow {
                    speech: sheet.page ? sheet.page.speechModelRow : null
                    Layout.fillWidth: true
                }
                RowLayout {
                    visible: sheet.page !== null && sheet.page.modelStatus !== ""
                    spacing: 8
                    Layout.fillWidth: true
                    SymbolImage {
                        visible: sheet.page !== null && (sheet.page.modelIndicator === "ready" || sheet.page.modelIndicator === "failed")
                        symbol: sheet.page && sheet.page.modelIndicator === "ready" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                        color: sheet.page && sheet.page.modelIndicator === "ready" ? colors.confirmed : colors.caution
                    }
                    BusyIndicator {
                        visible: sheet.page !== null && sheet.page.modelIndicator === "busy"
                        running: visible
                        implicitWidth: 18
                        implicitHeight: 18
                    }
                    ProgressBar {
                        visible: sheet.page !== null && sheet.page.modelIndicator === "progress"
                        value: sheet.page ? sheet.page.modelFraction : 0
                        implicitWidth: 80
                    }
                    Caption { text: sheet.page ? sheet.page.modelStatus : "" }
                }
                Button {
                    visible: text !== ""
                    text: sheet.page ? sheet.page.prepareButton : ""
                    enabled: sheet.page !== null && sheet.page.prepareEnabled
                    Accessible.name: text
                    onClicked: sheet.page.prepareWhisper()
                }
                Caption { text: sheet.page ? sheet.page.otherProviderNote : "" }
                SpellingHelperRowView {
                    Layout.fillWidth: true
                    visible: helper !== null && helper.shown
                    helper: App.settings ? App.settings.setupSpellingHelper : null
                }
            }

            Card {
                gap: 0
                Repeater {
                    model: sheet.page ? sheet.page.sources : []
                    RowLayout {
                        id: source
                        required property setupSourceRowValue modelData
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        Layout.bottomMargin: 6
                        spacing: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.number + ". " + modelData.title + ": " + modelData.status + ". " + modelData.detail
                        SymbolImage { symbol: source.modelData.symbol }
                        ColumnLayout {
                            spacing: 3
                            Layout.fillWidth: true
                            RowLayout {
                                spacing: 8
                                Heading { text: source.modelData.number + ". " + source.modelData.title }
                                SymbolImage {
                                    symbol: source.modelData.ready ? "checkmark.circle.fill" : "circle.dashed"
                                    color: source.modelData.ready ? colors.confirmed : colors.caution
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: source.modelData.status
                                    color: source.modelData.ready ? colors.confirmed : colors.caution
                                    font.pixelSize: 12
                                }
                            }
                            Caption { text: source.modelData.detail }
                        }
                    }
                }
            }

            Card {
                RowLayout {
                    Layout.fillWidth: true
                    SymbolImage {
                        symbol: sheet.page && sheet.page.checkPassed ? "checkmark.circle.fill" : "waveform"
                        color: sheet.page && sheet.page.checkPassed ? colors.confirmed : palette.windowText
                    }
                    Heading {
                        text: sheet.page ? sheet.page.checkTitle : ""
                        color: sheet.page && sheet.page.checkPassed ? colors.confirmed : palette.windowText
                        Layout.fillWidth: true
                    }
                    Button {
                        text: sheet.page ? sheet.page.checkButton : ""
                        enabled: sheet.page !== null && sheet.page.checkEnabled
                        Accessible.name: text
                        onClicked: sheet.page.openCheck()
                    }
                }
                Caption { text: sheet.page ? sheet.page.checkDescription : ""; font.pixelSize: 13 }
                Caption { text: sheet.page ? sheet.page.checkHint : "" }
            }
        }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sheet.palette.mid }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Caption { text: sheet.page ? sheet.page.footerCaption : "" }
        Repeater {
            model: sheet.page ? sheet.page.footer : []
            Button {
                required property setupButtonValue modelData
                text: modelData.label
                highlighted: modelData.prominent
                enabled: modelData.enabled
                Accessible.name: text
                onClicked: sheet.page.press(modelData.action)
            }
        }
    }

    NoltColors { id: colors }
}

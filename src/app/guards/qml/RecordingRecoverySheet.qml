// The recording recovery window over the main window: saved audio and unfinished work across the
// library as cards, a title search and "Needs attention only", "Open meeting" and each card's
// processing button, the busy notice while other work runs and the last processing message.
// Processing starts only when the person chooses it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "recordingRecoverySheet"
    readonly property RecordingRecoveryFacade recovery: App.library ? App.library.recovery : null
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(520)
    title: "Recording recovery"
    visible: recovery !== null && recovery.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: recovery.close()

    header: RowLayout {
        spacing: 8
        Label {
            text: "Recording recovery"
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Layout.leftMargin: 20
            Layout.topMargin: 16
        }
        Item { Layout.fillWidth: true }
        Button {
            text: "Done"
            Layout.rightMargin: 20
            Layout.topMargin: 16
            onClicked: sheet.recovery.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: "Find saved audio and unfinished work. Open a meeting to listen or review it. Processing starts only when you choose it."
            wrapMode: Text.WordWrap
            opacity: 0.7
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            TextField {
                placeholderText: "Search meetings"
                Accessible.name: "Search recording recovery"
                text: sheet.recovery ? sheet.recovery.query : ""
                onTextEdited: sheet.recovery.query = text
                Layout.fillWidth: true
            }
            CheckBox {
                text: "Needs attention only"
                checked: sheet.recovery !== null && sheet.recovery.attentionOnly
                AccessibleClick {}
                onToggled: sheet.recovery.attentionOnly = checked
            }
        }
        Label {
            visible: sheet.recovery !== null && sheet.recovery.busy
            text: "Nolt is finishing another recording, AI task or library operation. Saved work stays here."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
            Layout.fillWidth: true
        }
        Label {
            textFormat: Text.PlainText
            visible: text !== ""
            text: sheet.recovery ? sheet.recovery.lastResult : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            Layout.fillWidth: true
        }
        FocusScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ListView {
                id: cards
                spacing: 10
                model: sheet.recovery ? sheet.recovery.items : []
                header: ColumnLayout {
                    visible: cards.count === 0
                    height: visible ? implicitHeight : 0
                    width: cards.width
                    spacing: 8
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.recovery ? sheet.recovery.emptyTitle : ""
                        font.bold: true
                        Layout.margins: 16
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: sheet.recovery ? sheet.recovery.emptyDetail : ""
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                    }
                }
                delegate: Rectangle {
                    id: card
                    required property recoveryItemValue modelData
                    width: cards.width
                    implicitHeight: content.implicitHeight + 24
                    radius: 9
                    color: Qt.rgba(0.5, 0.5, 0.5, 0.1)
                    ColumnLayout {
                        id: content
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                textFormat: Text.PlainText
                                text: card.modelData.meetingTitle
                                font.bold: true
                                maximumLineCount: 2
                                wrapMode: Text.WordWrap
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label { textFormat: Text.PlainText; text: card.modelData.date; font.pixelSize: 11; opacity: 0.7 }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: card.modelData.title
                            color: card.modelData.attention ? "#c8700a" : palette.windowText
                            font.pixelSize: 11
                            font.bold: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: card.modelData.detail
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            opacity: 0.7
                            Layout.fillWidth: true
                            ToolTip.visible: detailHover.hovered
                            ToolTip.text: card.modelData.detail
                            HoverHandler { id: detailHover }
                        }
                        Label { textFormat: Text.PlainText; text: card.modelData.counts; font.pixelSize: 11; opacity: 0.7 }
                        RowLayout {
                            Layout.fillWidth: true
                            Button {
                                text: "Open meeting"
                                onClicked: sheet.recovery.open(card.modelData.meetingID)
                            }
                            Item { Layout.fillWidth: true }
                            Button {
                                text: card.modelData.processTitle
                                enabled: card.modelData.canProcess
                                ToolTip.visible: hovered
                                ToolTip.text: card.modelData.processHelp
                                onClicked: sheet.recovery.process(card.modelData.meetingID)
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: text !== ""
                            text: card.modelData.description
                            wrapMode: Text.WordWrap
                            font.pixelSize: 10
                            opacity: 0.7
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            text: sheet.recovery ? sheet.recovery.footer : ""
            font.pixelSize: 11
            opacity: 0.7
            Layout.fillWidth: true
        }
    }
}

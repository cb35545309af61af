// The model comparison sheet over the main window, open while the window asks for it: the
// header with "Run comparison", the progress while this meeting's comparison runs, and one card
// per shown result with its writer, cost, usage, notes, rating and "Use these notes". Texts and
// enabling come from App.comparison; Escape closes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property ComparisonFacade comparison: App.comparison

    objectName: "comparisonSheet"
    visible: sheet.comparison !== null && sheet.comparison.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20
    width: sheet.fittedWidth(720)
    height: sheet.fittedHeight(520)
    onOpened: runButton.forceActiveFocus()

    ColumnLayout {
        objectName: "comparison"
        anchors.fill: parent
        spacing: 14

        Keys.onEscapePressed: sheet.comparison.close()

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: sheet.comparison.title
                    font.pixelSize: 20
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }
                Label {
                    textFormat: Text.PlainText
                    text: sheet.comparison.explanation
                    font.pixelSize: 11
                    color: palette.placeholderText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Button {
                id: runButton
                text: "Run comparison"
                enabled: sheet.comparison.canRun
                onClicked: sheet.comparison.run()
            }
            Button {
                text: "Done"
                onClicked: sheet.comparison.close()
            }
        }
        RowLayout {
            visible: sheet.comparison.running
            spacing: 8
            BusyIndicator { running: parent.visible; implicitWidth: 24; implicitHeight: 24 }
            Label { textFormat: Text.PlainText; text: sheet.comparison.runningText }
        }
        ListView {
            id: list
            objectName: "comparisonResults"
            clip: true
            spacing: 12
            model: sheet.comparison.results
            Layout.fillWidth: true
            Layout.fillHeight: true

            delegate: Rectangle {
                id: card

                required property string resultID
                required property string title
                required property string cost
                required property string usage
                required property string notes
                required property int rating

                width: ListView.view.width
                implicitHeight: cardColumn.implicitHeight + 24
                radius: 10
                color: Qt.rgba(0.5, 0.5, 0.5, 0.1)

                ColumnLayout {
                    id: cardColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Label { text: card.title; font.bold: true; textFormat: Text.PlainText }
                        Item { Layout.fillWidth: true }
                        Label { textFormat: Text.PlainText; text: card.cost }
                    }
                    Label { textFormat: Text.PlainText; text: card.usage; font.pixelSize: 11; color: palette.placeholderText }
                    FocusTextArea {
                        text: card.notes
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        background: null
                        Accessible.name: card.title + " " + "notes"
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label { text: "Your quality rating" }
                        ComboBox {
                            model: ["Unrated", "1/5", "2/5", "3/5", "4/5", "5/5"]
                            currentIndex: card.rating
                            Accessible.name: "Your quality rating"
                            onActivated: (index) => App.comparison.rate(card.resultID, index)
                            Layout.preferredWidth: 140
                        }
                        Item { Layout.fillWidth: true }
                        Button {
                            text: "Use these notes"
                            onClicked: App.comparison.use(card.resultID)
                        }
                    }
                }
            }
        }
    }
}

// One card of the demo tour at the top of a demo meeting's notes: its title and counter with
// "Skip tour", the body, the example receipt on the last card, then the step's action and the
// navigation buttons, in one row when it fits, else the action above the buttons, which stay
// at the trailing edge. Made only while App.meetingDetail.demoTour is set.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: card

    readonly property DemoTourFacade tour: App.meetingDetail.demoTour

    objectName: "demoTourCard"
    radius: 10
    color: DetailTheme.plumSoft
    border.width: 1
    border.color: Qt.rgba(DetailTheme.plum.r, DetailTheme.plum.g, DetailTheme.plum.b, 0.25)
    implicitHeight: column.implicitHeight + 28
    Accessible.role: Accessible.Grouping
    Accessible.name: card.tour.label

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: card.tour.title
                font.family: "DejaVu Serif"
                font.weight: Font.DemiBold
                font.pixelSize: 15
                Accessible.role: Accessible.Heading
            }
            Label {
                textFormat: Text.PlainText
                text: card.tour.counter
                color: DetailTheme.secondaryText
                font.pixelSize: DetailTheme.captionSize
            }
            Item { Layout.fillWidth: true }
            LinkButton {
                text: "Skip tour"
                font.pixelSize: DetailTheme.captionSize
                onClicked: card.tour.skip()
            }
        }
        Label {
            text: card.tour.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: DetailTheme.bodySize
            Layout.fillWidth: true
        }
        // The example receipt: a picture of what a real recording shows once it stops.
        Rectangle {
            visible: card.tour.showsReceipt
            radius: 8
            color: Qt.rgba(DetailTheme.good.r, DetailTheme.good.g, DetailTheme.good.b, 0.08)
            implicitHeight: receipt.implicitHeight + 18
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: card.tour.receiptTitle + ". " + card.tour.receiptStatus + ". " + card.tour.receiptLengths
            ColumnLayout {
                id: receipt
                anchors.fill: parent
                anchors.margins: 9
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    text: card.tour.receiptTitle
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: DetailTheme.secondaryText
                    Accessible.ignored: true
                }
                Label {
                    textFormat: Text.PlainText
                    text: "\u2713 " + card.tour.receiptStatus
                    font.pixelSize: DetailTheme.captionSize
                    font.weight: Font.DemiBold
                    color: DetailTheme.good
                    Accessible.ignored: true
                }
                Label {
                    textFormat: Text.PlainText
                    text: card.tour.receiptLengths
                    font.pixelSize: DetailTheme.captionSize
                    Accessible.ignored: true
                }
            }
        }
        // The step's action and the navigation: one row when both fit, else two.
        GridLayout {
            id: actions
            readonly property bool oneRow: width >= stepButton.implicitWidth + navigation.implicitWidth + 16
            columns: oneRow ? 2 : 1
            columnSpacing: 8
            rowSpacing: 8
            Layout.fillWidth: true
            SymbolButton {
                id: stepButton
                visible: card.tour.stepAction !== ""
                text: DetailTheme.label(card.tour.stepAction)
                Accessible.name: card.tour.stepAction
                symbol: card.tour.stepSymbol
                onClicked: card.tour.performStepAction()
            }
            RowLayout {
                id: navigation
                spacing: 8
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignRight
                Item { Layout.fillWidth: true }
                Button {
                    visible: card.tour.showsBack
                    text: "Back"
                    onClicked: card.tour.back()
                }
                Button {
                    visible: card.tour.showsNext
                    text: "Next"
                    highlighted: true
                    onClicked: card.tour.next()
                }
                Button {
                    visible: card.tour.showsFinish
                    text: "Set up recording"
                    onClicked: card.tour.setUpRecording()
                }
                Button {
                    visible: card.tour.showsFinish
                    text: "Done"
                    highlighted: true
                    onClicked: card.tour.next()
                }
            }
        }
    }
}

// The receipt of the meeting's newest recording run: its headline with the time it ended, the
// recorded length of each track, and its details (open unless the run was complete), which a
// button shows or hides. A new run or capture mode starts it afresh.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: card
    property receiptValue receipt
    property string receiptKey: ""
    // The person's choice, once made (`chosen`); until then the card follows the run's status.
    property bool chosen: false
    property bool expanded: false
    readonly property bool open: card.receipt.hasDetails
                                 && (card.chosen ? card.expanded : card.receipt.openByDefault)

    objectName: "receiptCard"
    onReceiptKeyChanged: card.chosen = false
    radius: 8
    color: DetailTheme.cardFill
    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: card.receipt.symbol
                color: DetailTheme.tint(card.receipt.tone)
                Accessible.ignored: true
            }
            Label {
                textFormat: Text.PlainText
                objectName: "receiptHeadline"
                text: card.receipt.headline
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Button {
                visible: card.receipt.hasDetails
                flat: true
                text: card.open ? "Hide details" : "Details"
                font.pixelSize: DetailTheme.captionSize
                onClicked: {
                    card.expanded = !card.open
                    card.chosen = true
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: card.receipt.trackSummary !== ""
            text: card.receipt.trackSummary
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
        Repeater {
            model: card.open ? card.receipt.details : []
            delegate: Label {
                textFormat: Text.PlainText
                required property receiptDetailValue modelData
                text: (modelData.symbol !== "" ? modelData.symbol + "  " : "") + modelData.text
                wrapMode: Text.WordWrap
                font.pixelSize: DetailTheme.captionSize
                font.weight: modelData.emphasised ? Font.DemiBold : Font.Normal
                Layout.fillWidth: true
            }
        }
    }
}

// One track of the audio check: its finding, what to do about it, and Play or Stop.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: trackCard

    property checkCardValue card
    property SetupFlowFacade flow: App.onboarding.flow

    objectName: "setupCheckCard_" + card.source
    radius: 10
    color: Qt.rgba(palette.mid.r, palette.mid.g, palette.mid.b, 0.3)
    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 12
        SymbolImage {
            symbol: trackCard.card.good ? "checkmark.circle.fill" : "exclamationmark.circle"
            color: trackCard.card.good ? colors.confirmed : colors.caution
            size: 20
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; text: trackCard.card.title; font.weight: Font.DemiBold }
            Label { textFormat: Text.PlainText; text: trackCard.card.finding; wrapMode: Text.Wrap; Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                visible: trackCard.card.recovery !== ""
                text: trackCard.card.recovery
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Button {
            visible: trackCard.card.playButton !== ""
            text: trackCard.card.playButton
            Accessible.name: text + " " + trackCard.card.title
            Layout.alignment: Qt.AlignTop
            onClicked: trackCard.flow.playTrack(trackCard.card.source)
        }
    }

    NoltColors { id: colors }
}

// What stays on this computer and what leaves it for the current AI choices: two zones side by
// side, each with its title and its items ("Nothing" when empty). One accessible element whose
// name reads both choices and the boundary sentence. Texts come from the AI setup's face.
import QtQuick
import Nolt

Rectangle {
    id: card

    property AISetupFacade setup: null

    implicitHeight: Math.max(insideZone.implicitHeight, outsideZone.implicitHeight) + 24
    radius: 12
    color: "transparent"
    border.color: Qt.rgba(AISetupPalette.plum.r, AISetupPalette.plum.g, AISetupPalette.plum.b, 0.18)
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: setup ? setup.cardLabel : ""

    Rectangle {
        id: insideFill
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width / 2
        radius: 12
        color: AISetupPalette.plumSoft
        BoundaryZone {
            id: insideZone
            anchors.fill: parent
            anchors.margins: 12
            title: card.setup ? card.setup.insideTitle : ""
            symbol: "lock"
            items: card.setup ? card.setup.insideItems : []
            emptyText: card.setup ? card.setup.nothingText : ""
        }
    }
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width / 2
        radius: 12
        color: card.setup && !card.setup.everythingLocal ? AISetupPalette.outside : "transparent"
        BoundaryZone {
            id: outsideZone
            anchors.fill: parent
            anchors.margins: 12
            title: card.setup ? card.setup.outsideTitle : ""
            symbol: "square.and.arrow.up"
            items: card.setup ? card.setup.outsideItems : []
            emptyText: card.setup ? card.setup.nothingText : ""
        }
    }
    Rectangle {
        x: card.width / 2
        y: 8
        width: 1
        height: card.height - 16
        color: Qt.rgba(AISetupPalette.plum.r, AISetupPalette.plum.g, AISetupPalette.plum.b, 0.25)
    }
}

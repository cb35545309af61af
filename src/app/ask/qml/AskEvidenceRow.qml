// One row of the ask window's lists: a section header, a meeting card's title row, an evidence
// item with its badge, passage line and buttons, or a numbered source of a written answer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row

    property string rowID: ""
    property string rowKind: ""
    property string rowTitle: ""
    property string rowDetail: ""
    property string rowTags: ""
    property string rowSymbol: ""
    property string badge: ""
    property string badgeSymbol: ""
    property string badgeTone: ""
    property string badgeHelp: ""
    property bool hasPassage: false
    property string passageTime: ""
    property string passageSpeaker: ""
    property string passageNote: ""
    property string passageNoteTone: ""
    property string quote: ""
    property bool canPlay: false
    property bool playing: false
    property string playHelp: ""
    property string openHelp: ""
    property int sourceNumber: 0
    property bool cited: false

    spacing: 4
    // A screen reader reads each row as one item, named by what it is.
    Accessible.role: Accessible.ListItem
    Accessible.name: rowKind === "item" ? badge + ": " + App.isolated(rowTitle)
                     : rowKind === "source" ? "Source %1: %2".arg(sourceNumber).arg(App.isolated(rowTitle))
                     : rowKind === "meeting" ? App.isolated(rowTitle) + ", " + rowDetail
                     : rowTitle

    function toneColor(tone: string): color {
        switch (tone) {
        case "confirmed": return colors.confirmed
        case "caution": return colors.caution
        case "alarm": return "#c62828"
        case "plum": return colors.plum
        case "plain": return palette.windowText
        }
        return Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
    }

    // A section header with its item count.
    RowLayout {
        visible: row.rowKind === "section"
        Layout.topMargin: 8
        spacing: 6
        SymbolImage { symbol: row.rowSymbol; color: palette.windowText }
        Label { textFormat: Text.PlainText; text: row.rowTitle; font.bold: true; Accessible.role: Accessible.Heading }
        Label { textFormat: Text.PlainText; text: row.rowDetail; opacity: 0.6; font.pixelSize: 11 }
    }

    // A meeting card's title row.
    RowLayout {
        visible: row.rowKind === "meeting"
        Layout.fillWidth: true
        spacing: 6
        Label { text: row.rowTitle; font.bold: true; textFormat: Text.PlainText; elide: Text.ElideRight }
        Label { text: "\u00B7"; opacity: 0.4 }
        Label { textFormat: Text.PlainText; text: row.rowDetail; opacity: 0.6; font.pixelSize: 11 }
        Label {
            visible: row.rowTags !== ""
            text: row.rowTags
            textFormat: Text.PlainText
            font.pixelSize: 10
            leftPadding: 6
            rightPadding: 6
            topPadding: 1
            bottomPadding: 1
            background: Rectangle { radius: height / 2; color: "transparent"; border.width: 1; border.color: Qt.rgba(0.5, 0.5, 0.5, 0.35) }
        }
        Item { Layout.fillWidth: true }
        SymbolButton {
            text: "Open meeting"
            symbol: "arrow.up.forward.app"
            flat: true
            font.pixelSize: 11
            onClicked: App.ask.openRow(row.rowID)
        }
    }

    // An evidence item or a numbered source.
    RowLayout {
        visible: row.rowKind === "item" || row.rowKind === "source"
        Layout.fillWidth: true
        spacing: 8

        Label {
            textFormat: Text.PlainText
            visible: row.rowKind === "source"
            text: "[" + row.sourceNumber + "]"
            font.bold: true
            font.pixelSize: 11
            color: colors.plum
            Layout.alignment: Qt.AlignTop
        }
        RowLayout {
            visible: row.rowKind === "item"
            Layout.preferredWidth: 96
            Layout.alignment: Qt.AlignTop
            spacing: 3
            SymbolImage { symbol: row.badgeSymbol; color: row.toneColor(row.badgeTone) }
            Label {
                textFormat: Text.PlainText
                text: row.badge
                font.pixelSize: 11
                font.bold: true
                color: row.toneColor(row.badgeTone)
                ToolTip.visible: badgeArea.containsMouse
                ToolTip.text: row.badgeHelp
                MouseArea { id: badgeArea; anchors.fill: parent; hoverEnabled: true }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                visible: row.rowKind === "source"
                spacing: 6
                SymbolImage { symbol: row.badgeSymbol; color: row.toneColor(row.badgeTone) }
                Label { textFormat: Text.PlainText; text: row.badge; font.pixelSize: 11; font.bold: true; color: row.toneColor(row.badgeTone) }
                Label { text: row.rowTags; font.pixelSize: 11; opacity: 0.6; textFormat: Text.PlainText }
                Label { visible: row.cited; text: "cited by the model"; font.pixelSize: 10; opacity: 0.45 }
            }
            Label {
                text: row.rowTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: row.rowKind === "source" ? 4 : 5
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                visible: row.rowDetail !== ""
                text: row.rowDetail
                textFormat: Text.PlainText
                font.pixelSize: 11
                opacity: 0.6
            }
            RowLayout {
                visible: row.hasPassage && (row.passageTime !== "" || row.passageSpeaker !== "" || row.passageNote !== "")
                spacing: 6
                Label { textFormat: Text.PlainText; visible: row.passageTime !== ""; text: row.passageTime; font.pixelSize: 11; opacity: 0.6 }
                Label { visible: row.passageSpeaker !== ""; text: row.passageSpeaker; font.pixelSize: 11; opacity: 0.6; textFormat: Text.PlainText }
                Label { textFormat: Text.PlainText; visible: row.passageNote !== ""; text: row.passageNote; font.pixelSize: 11; color: row.toneColor(row.passageNoteTone) }
            }
            Label {
                visible: row.quote !== ""
                text: row.quote
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.italic: true
                opacity: 0.6
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        SymbolButton {
            visible: row.hasPassage
            symbol: row.playing ? "pause.fill" : "play.fill"
            text: row.playing ? "Pause passage" : "Play passage"
            display: AbstractButton.IconOnly
            flat: true
            enabled: row.canPlay
            ToolTip.visible: hovered
            ToolTip.text: row.playHelp
            onClicked: App.ask.play(row.rowID)
        }
        SymbolButton {
            symbol: "arrow.up.forward.square"
            text: "Open in meeting"
            display: AbstractButton.IconOnly
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: row.openHelp
            onClicked: App.ask.openRow(row.rowID)
        }
    }

    NoltColors { id: colors }
}

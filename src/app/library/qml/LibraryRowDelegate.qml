// One row of the library list: a meeting (title, date, phase, tags; dragged as its identifier;
// a right click or the menu key asks the list for its move-to-folder menu) or a search result
// (title, where it matched, excerpt). Rows are many and reused, so each holds only what it draws.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ItemDelegate {
    id: row

    // The row's place in the list and its model roles, set by the list.
    property int index: -1
    property string meetingID: ""
    property bool isResult: false
    property string title: ""
    property string date: ""
    property string phase: ""
    property string tone: "secondary"
    property string tags: ""
    property string source: ""
    property string excerpt: ""
    readonly property bool chosen: App.library.listSelection === meetingID

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 8
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: isResult ? title + ", " + source + ", " + excerpt : title + ", " + date + ", " + phase
    Accessible.selected: chosen
    ToolTip.visible: hovered
    ToolTip.text: title
    ToolTip.delay: 800
    onClicked: {
        ListView.view.currentIndex = index
        App.library.openMeeting(meetingID)
    }
    Keys.onMenuPressed: if (!isResult) openMenu()

    // Asks the list for its move-to-folder menu, filled for this row's meeting.
    signal menuRequested(string meeting)

    function openMenu() {
        App.library.prepareMoveMenu(meetingID)
        menuRequested(meetingID)
    }

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: 6
        color: row.chosen ? Qt.rgba(0.39, 0.27, 0.34, 0.14)
             : row.visualFocus || row.hovered ? Qt.rgba(0, 0, 0, 0.05) : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 2
        Label {
            text: row.title
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        RowLayout {
            visible: !row.isResult
            spacing: 6
            Label { text: row.date; font.pixelSize: 11; opacity: 0.7 }
            Label { text: "·"; font.pixelSize: 11; opacity: 0.7 }
            Label {
                text: row.phase
                font.pixelSize: 11
                color: row.tone === "attention" ? colors.attention : row.tone === "recording" ? colors.recording : palette.windowText
                opacity: row.tone === "secondary" ? 0.7 : 1
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
        }
        RowLayout {
            visible: !row.isResult && row.tags !== ""
            spacing: 4
            SymbolImage { symbol: "tag"; size: 12; opacity: 0.7 }
            Label { text: row.tags; font.pixelSize: 11; opacity: 0.7; elide: Text.ElideRight; Layout.fillWidth: true }
        }
        Label {
            visible: row.isResult
            text: row.source
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            opacity: 0.7
        }
        Label {
            visible: row.isResult
            text: row.excerpt
            font.pixelSize: 11
            opacity: 0.7
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    // Dragging a meeting carries its identifier as plain text.
    Item {
        id: dragProxy
        Drag.active: dragHandler.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
        Drag.keys: ["text/plain"]
        Drag.mimeData: { "text/plain": row.meetingID }
    }
    DragHandler {
        id: dragHandler
        enabled: !row.isResult
        target: null
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: !row.isResult
        onTapped: row.openMenu()
    }

    NoltColors { id: colors }
}

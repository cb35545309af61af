// One row of the library list: a meeting (title, date, phase, tags; dragged as its identifier;
// a right click or the menu key asks the list for its move-to-folder menu) or a search result
// (title, where it matched, excerpt). Rows are many and reused, so each holds only what it draws.
//
// A reused row's bindings run again for every row scrolled into view, and none may leave garbage
// in the JavaScript heap: every few hundred rows its collector would stall a frame marking the
// whole window. So the row's texts are C++ strings of a LibraryRowData, not QML properties, and
// the row takes the app's style (Fusion) by name, since its bindings are compiled to C++ only
// where the compiler knows the controls' types (interpreted, each text read is a JS string).
import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Nolt

ItemDelegate {
    id: row

    // The row's place in the list, set by the list, and its roles read from the list's model.
    property int index: -1
    LibraryRowData {
        id: entry
        model: App.library.rows
        index: row.index
    }
    readonly property alias meetingID: entry.meetingID
    readonly property alias isResult: entry.isResult
    readonly property alias title: entry.title
    readonly property alias date: entry.date
    readonly property alias phase: entry.phase
    readonly property alias tone: entry.tone
    readonly property alias tags: entry.tags
    readonly property alias source: entry.source
    readonly property alias excerpt: entry.excerpt
    readonly property bool chosen: App.library.listSelection === entry.meetingID

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 8
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.isResult ? App.isolated(entry.title) + ", " + entry.source + ", " + entry.excerpt
                                    : App.isolated(entry.title) + ", " + entry.date + ", " + entry.phase
    Accessible.selected: chosen
    ToolTip.visible: hovered
    ToolTip.text: entry.title
    ToolTip.delay: 800
    onClicked: {
        ListView.view.currentIndex = index
        App.library.openMeeting(entry.meetingID)
    }
    Keys.onMenuPressed: if (!entry.isResult) openMenu()
    // A row put aside for reuse, as a deleted meeting's is, is only culled and reads one past the
    // list's end, which the accessibility tree still shows as an unnamed meeting: hide it until
    // it is used again.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    // Asks the list for its move-to-folder menu, filled for this row's meeting.
    signal menuRequested(string meeting)

    function openMenu() {
        App.library.prepareMoveMenu(entry.meetingID)
        menuRequested(entry.meetingID)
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
            textFormat: Text.PlainText
            text: entry.title
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        RowLayout {
            visible: !entry.isResult
            spacing: 6
            Label { textFormat: Text.PlainText; text: entry.date; font.pixelSize: 11; opacity: 0.7 }
            Label { text: "·"; font.pixelSize: 11; opacity: 0.7 }
            Label {
                textFormat: Text.PlainText
                text: entry.phase
                font.pixelSize: 11
                color: entry.tone === "attention" ? colors.attention : entry.tone === "recording" ? colors.recording : palette.windowText
                opacity: entry.tone === "secondary" ? 0.7 : 1
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
        }
        RowLayout {
            visible: !entry.isResult && entry.tags !== ""
            spacing: 4
            SymbolImage { symbol: "tag"; size: 12; opacity: 0.7 }
            Label { textFormat: Text.PlainText; text: entry.tags; font.pixelSize: 11; opacity: 0.7; elide: Text.ElideRight; Layout.fillWidth: true }
        }
        Label {
            textFormat: Text.PlainText
            visible: entry.isResult
            text: entry.source
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
            opacity: 0.7
        }
        Label {
            textFormat: Text.PlainText
            visible: entry.isResult
            text: entry.excerpt
            font.pixelSize: 11
            opacity: 0.7
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    // Dragging a meeting carries its identifier as plain text, put on the drag as it starts
    // rather than made for every row the list reuses.
    Item {
        id: dragProxy
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
        Drag.keys: ["text/plain"]
    }
    DragHandler {
        id: dragHandler
        enabled: !entry.isResult
        target: null
        onActiveChanged: {
            if (active) dragProxy.Drag.mimeData = { "text/plain": entry.meetingID }
            dragProxy.Drag.active = active
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: !entry.isResult
        onTapped: row.openMenu()
    }

    NoltColors { id: colors }
}

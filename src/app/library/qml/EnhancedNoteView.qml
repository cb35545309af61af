// A meeting's AI notes as a reading column: headings, statements with their evidence markers,
// code, rules and asides; a click or the arrow keys choose a statement and open its passage
// tray. Space plays the passage, Return confirms a played suggestion, Escape closes the tray.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

FocusScope {
    id: view

    property string meetingID: ""
    readonly property EnhancedNoteFacade note: App.library.createNoteView()

    Binding { target: view.note; property: "meetingID"; value: view.meetingID }

    // Scrolls with its bar shown while there is more, and brings a tray's focused button into sight.
    FocusScrollView {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 4
        focus: true

        ListView {
            id: column
            objectName: "noteColumn"
            topMargin: 14
            bottomMargin: 14
            focus: true
            clip: true
            spacing: 0
            model: view.note.rows
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: "Enhanced notes"
            delegate: NoteRowView {}

            function reveal(index) {
                if (index >= 0) positionViewAtIndex(index, ListView.Contain)
            }

            Keys.onDownPressed: reveal(view.note.moveSelection(1))
            Keys.onUpPressed: reveal(view.note.moveSelection(-1))
            Keys.onSpacePressed: view.note.space()
            Keys.onReturnPressed: (event) => { event.accepted = view.note.returnKey() }
            Keys.onEnterPressed: (event) => { event.accepted = view.note.returnKey() }
            Keys.onEscapePressed: (event) => { event.accepted = view.note.escapeKey() }
        }
    }

    // One row of the enhanced notes: a heading, a statement with its marker (and, while chosen, its passage tray), a code block, a rule or an aside. Note text arrives escaped from C++.
    component NoteRowView: ColumnLayout {
        id: row

        required property string rowID
        required property string kind
        required property int level
        required property string marker
        required property int indent
        required property bool table
        required property bool tableHeader
        required property string styledText
        required property list<string> cells
        required property string claimKey
        required property string claimState
        required property string symbol
        required property string help
        required property bool selected
        required property string accessibleLabel
        required property int index
        required property EnhancedNoteFacade note

        // Clear of the scroll bar.
        width: Math.min(ListView.view.width - 14, 680)
        spacing: 0

        Label {
            visible: row.kind === "heading"
            text: row.styledText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.family: "DejaVu Serif"
            font.pixelSize: row.level <= 1 ? 22 : row.level === 2 ? 18 : 15
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            Layout.topMargin: row.index === 0 ? 0 : 18
            Layout.bottomMargin: 6
            Accessible.role: Accessible.Heading
            Accessible.name: row.accessibleLabel
        }

        MenuSeparator {
            visible: row.kind === "rule"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10
        }

        Label {
            visible: row.kind === "aside"
            text: row.styledText
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font.italic: true
            opacity: 0.7
            Layout.fillWidth: true
        }

        Pane {
            visible: row.kind === "code"
            padding: 10
            Layout.fillWidth: true
            background: Rectangle { radius: 6; color: Qt.rgba(0, 0, 0, 0.05) }
            TextEdit {
                width: parent.width
                readOnly: true
                selectByMouse: true
                text: row.styledText
                textFormat: Text.StyledText
                font.family: "DejaVu Sans Mono"
                wrapMode: Text.Wrap
            }
        }

        // One element for assistive technology, with the statement's own actions besides press.
        NamedActionsItem {
            id: line
            objectName: "statement"
            visible: row.kind === "claim"
            Layout.fillWidth: true
            Layout.leftMargin: row.indent * 18
            implicitHeight: lineContent.implicitHeight + 6
            actionNames: row.note.statementActions
            Accessible.role: Accessible.Button
            Accessible.name: row.accessibleLabel
            Accessible.description: "Shows the passage this statement came from."
            Accessible.selected: row.selected
            Accessible.onPressAction: row.note.toggle(row.claimKey)
            onActionTriggered: (name) => row.note.performStatementAction(row.claimKey, name)

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: row.selected ? colors.plumSoft : pointer.hovered ? Qt.rgba(0, 0, 0, 0.04) : "transparent"
            }
            HoverHandler { id: pointer }
            TapHandler {
                onTapped: {
                    row.ListView.view.forceActiveFocus()
                    row.note.toggle(row.claimKey)
                }
            }

            RowLayout {
                id: lineContent
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                anchors.topMargin: 3
                anchors.bottomMargin: 3
                spacing: 8

                Label {
                    textFormat: Text.PlainText
                    visible: row.marker !== ""
                    text: row.marker
                    opacity: 0.6
                    horizontalAlignment: Text.AlignRight
                    Layout.minimumWidth: 18
                    Layout.alignment: Qt.AlignTop
                    Accessible.ignored: true
                }
                SymbolImage {
                    symbol: row.symbol
                    size: 14
                    color: row.claimState === "confirmed" ? colors.confirmed : colors.caution
                    opacity: row.claimState === "unverified" ? 0.75 : 1
                    Layout.alignment: Qt.AlignTop
                    ToolTip.visible: markerHover.hovered
                    ToolTip.text: row.help
                    HoverHandler { id: markerHover }
                }
                Label {
                    visible: !row.table
                    text: (row.claimState === "notSupported"
                           ? "<font color=\"" + colors.caution + "\"><b>" + "Not supported" + "&nbsp;&nbsp;</b></font><s>" : "")
                          + row.styledText + (row.claimState === "notSupported" ? "</s>" : "")
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    opacity: row.claimState === "notSupported" ? 0.7 : 1
                    Layout.fillWidth: true
                    onLinkActivated: (link) => Qt.openUrlExternally(link)
                }
                // The cells share the row's width; the header row's cells are semibold.
                Control {
                    visible: row.table
                    padding: 0
                    font.weight: row.tableHeader ? Font.DemiBold : Font.Normal
                    Layout.fillWidth: true
                    contentItem: RowLayout {
                        spacing: 12
                        Repeater {
                            model: row.table ? row.cells : []
                            Label {
                                required property string modelData
                                text: modelData
                                textFormat: Text.StyledText
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                            }
                        }
                    }
                }
            }
        }

        // Made only under the chosen statement: a hidden tray under every other one would put
        // copies of its buttons, with no place on the screen, before them in a screen reader's list.
        Loader {
            active: row.kind === "claim" && row.selected && row.note.hasTray
            visible: active
            Layout.fillWidth: true
            Layout.leftMargin: row.indent * 18 + 28
            Layout.topMargin: 4
            Layout.bottomMargin: 8
            // The linter reads the row's id inside the loaded component as an outside name; the
            // component is made in the row's own context, where it is found.
            // qmllint disable unqualified
            sourceComponent: PassageTray { note: row.note }
            // qmllint enable unqualified
        }

        NoltColors { id: colors }
    }

    // The tray under a chosen statement: the quote hint, then its passage (play, the text, the hedge hint and the buttons that fit a confirmed or a suggested passage), or why there is none.
    component PassageTray: ColumnLayout {
        id: tray

        property EnhancedNoteFacade note

        spacing: 8

        NoteHint {
            visible: tray.note.quoteHint !== ""
            symbol: "quote.bubble"
            text: tray.note.quoteHint
            Layout.fillWidth: true
        }

        RowLayout {
            visible: !tray.note.hasPassage
            spacing: 8
            Label { textFormat: Text.PlainText; text: tray.note.noPassageText; font.pixelSize: 11; opacity: 0.7 }
            TrayButton {
                objectName: "choosePassage"
                text: "Choose a passage"
                enabled: tray.note.choosePassageEnabled
                onClicked: tray.note.chooseAnother()
            }
        }

        RowLayout {
            visible: tray.note.hasPassage
            spacing: 10
            Layout.fillWidth: true
            SymbolButton {
                objectName: "playPassage"
                text: tray.note.playLabel
                symbol: tray.note.playing ? "pause.fill" : "play.fill"
                highlighted: true
                Layout.alignment: Qt.AlignTop
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: tray.note.playHelp
                onClicked: tray.note.play()
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: tray.note.passageHeading
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: tray.note.passageConfirmed ? colors.confirmed : palette.windowText
                    opacity: tray.note.passageConfirmed ? 1 : 0.7
                }
                Label {
                    text: tray.note.passageText
                    textFormat: Text.PlainText
                    font.family: "DejaVu Serif"
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    opacity: 0.75
                    Layout.fillWidth: true
                }
            }
        }

        NoteHint {
            visible: tray.note.hasPassage && tray.note.hedgeHint !== ""
            symbol: "waveform.badge.exclamationmark"
            text: tray.note.hedgeHint
            Layout.fillWidth: true
        }

        // The tray's buttons in the first layout that fits: one line with "Play it first", one
        // line without it, or a column with it.
        GridLayout {
            id: buttons

            readonly property bool noteWanted: !tray.note.passageConfirmed && tray.note.playItFirst
            readonly property real lineWidth: {
                let width = 0
                let shown = 0
                for (const button of [showSource, exportClip, removeConfirmation, confirmPassage, chooseAnother]) {
                    if (!button.shownInTray) continue
                    width += button.implicitWidth
                    shown += 1
                }
                return width + Math.max(0, shown - 1) * columnSpacing
            }
            // Measured against the tray, which the grid (sized to its buttons) does not fill.
            readonly property bool fitsWithNote: lineWidth + columnSpacing + playFirst.implicitWidth <= tray.width
            readonly property bool fitsOnOneLine: lineWidth <= tray.width

            visible: tray.note.hasPassage
            columns: fitsOnOneLine ? 6 : 1
            columnSpacing: 8
            rowSpacing: 6

            TrayButton {
                id: showSource
                objectName: "showSource"
                shownInTray: tray.note.passageConfirmed
                text: "Show source"
                onClicked: tray.note.showSource()
            }
            TrayButton {
                id: exportClip
                objectName: "exportClip"
                shownInTray: tray.note.passageConfirmed
                text: "Export clip…"
                onClicked: tray.note.exportClip()
            }
            TrayButton {
                id: removeConfirmation
                objectName: "removeConfirmation"
                shownInTray: tray.note.passageConfirmed
                text: "Remove confirmation"
                onClicked: tray.note.removeConfirmation()
            }
            TrayButton {
                id: confirmPassage
                objectName: "confirmPassage"
                shownInTray: !tray.note.passageConfirmed
                text: "Confirm with this passage"
                enabled: tray.note.confirmEnabled
                ToolTip.visible: hovered
                ToolTip.text: tray.note.confirmHelp
                onClicked: tray.note.confirm()
            }
            TrayButton {
                id: chooseAnother
                objectName: "chooseAnother"
                shownInTray: !tray.note.passageConfirmed
                text: "Choose another passage"
                onClicked: tray.note.chooseAnother()
            }
            Label {
                id: playFirst
                objectName: "playItFirst"
                // Left out only by the middle layout: one line that has no room for it.
                visible: buttons.noteWanted && (buttons.fitsWithNote || !buttons.fitsOnOneLine)
                text: "Play it first"
                font.pixelSize: 11
                opacity: 0.7
                Layout.alignment: Qt.AlignVCenter
            }
        }

        NoltColors { id: colors }
    }

    // A button of the passage tray: small, never cut short, shown while `shownInTray`.
    component TrayButton: Button {
        property bool shownInTray: true

        visible: shownInTray
        font.pixelSize: 12
        padding: 4
        horizontalPadding: 8
        Accessible.name: text
        Layout.minimumWidth: implicitWidth
    }
}

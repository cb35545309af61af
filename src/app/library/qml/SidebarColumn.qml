// The library sidebar: its toolbar, the brand header, "New Meeting", the Home and People
// destinations, the search field over the library list (folders and tags first, then meetings
// or results), the notes under it, the "Library tools" menu and the storage notice.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt
import "Symbols.js" as Symbols

Pane {
    id: sidebar

    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            id: toolbar
            objectName: "sidebarToolbar"
            Layout.fillWidth: true
            background: Item {}
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 2
                SidebarToolButton {
                    objectName: "recordingRecoveryTool"
                    text: "Recording recovery"
                    symbol: "arrow.clockwise.circle"
                    help: App.commands.withShortcut("recordingRecovery", "Saved recordings and unfinished work")
                    onClicked: App.library.openRecordingRecovery()
                }
                SidebarToolButton {
                    objectName: "reviewedFollowUpsTool"
                    text: "Reviewed follow-ups"
                    symbol: "checklist"
                    help: App.commands.withShortcut("reviewedFollowUps", "Confirmed actions across your meetings")
                    onClicked: App.library.openReviewedFollowUps()
                }
                SidebarToolButton {
                    objectName: "libraryAskTool"
                    text: "Ask your meetings"
                    symbol: "questionmark.bubble"
                    help: App.commands.withShortcut("askYourMeetings", "Ask your meetings",
                                                    ": decisions, action items and passages across meetings")
                    onClicked: App.library.openLibraryAsk()
                }
                Item { Layout.fillWidth: true }
                SidebarToolButton {
                    objectName: "newMeetingTool"
                    text: "New Meeting"
                    symbol: "plus"
                    help: App.commands.withShortcut("newMeeting", "Create a meeting note")
                    // Title and icon while the sidebar has room for both.
                    display: toolbar.width >= 236 ? AbstractButton.TextBesideIcon : AbstractButton.IconOnly
                    enabled: App.library.newMeetingEnabled
                    onClicked: App.library.newMeeting()
                }
            }
        }

        RowLayout {
            spacing: 10
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 6
            Layout.bottomMargin: 12
            BrandMark { size: 34 }
            ColumnLayout {
                spacing: 1
                Label { text: "Nolt"; font.pixelSize: 15; font.weight: Font.DemiBold }
                Label {
                    text: "MEETING LIBRARY"
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.2
                    opacity: 0.6
                }
            }
            Item { Layout.fillWidth: true }
        }

        SymbolButton {
            id: newMeeting
            objectName: "newMeetingButton"
            text: "New Meeting"
            symbol: "plus"
            highlighted: true
            enabled: App.library.newMeetingEnabled
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 12
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: App.commands.withShortcut("newMeeting", "Create a meeting note",
                                                   ". Recording starts only when you choose Record.")
            ToolTip.delay: 600
            onClicked: App.library.newMeeting()
        }

        MenuSeparator { Layout.fillWidth: true; padding: 0 }

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.margins: 8
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            DestinationButton {
                objectName: "homeButton"
                text: "Home"
                symbol: "house"
                chosen: App.library.destination === "home"
                onClicked: App.library.showHome()
            }
            DestinationButton {
                objectName: "peopleButton"
                text: "People"
                symbol: "person.2"
                chosen: App.library.destination === "people"
                onClicked: App.library.showPeople()
            }
        }

        MenuSeparator { Layout.fillWidth: true; padding: 0 }

        TextField {
            id: searchField
            objectName: "searchField"
            placeholderText: App.library.searchPrompt
            text: App.library.search
            selectByMouse: true
            Layout.fillWidth: true
            Layout.margins: 8
            Accessible.name: App.library.searchPrompt
            onTextEdited: App.library.search = text
            Keys.onDownPressed: list.forceActiveFocus()
        }

        ListView {
            id: list
            objectName: "libraryList"
            clip: true
            focus: true
            keyNavigationEnabled: true
            reuseItems: true
            cacheBuffer: 400
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true
            Accessible.role: Accessible.List
            Accessible.name: "Library"
            model: App.library.rows
            header: ColumnLayout {
                width: ListView.view.width
                spacing: 0
                FoldersSectionView { Layout.fillWidth: true }
                Label {
                    textFormat: Text.PlainText
                    objectName: "emptyText"
                    visible: text !== ""
                    text: App.library.emptyText
                    font.pixelSize: 11
                    opacity: 0.6
                    Layout.leftMargin: 12
                    Layout.topMargin: 8
                }
                MenuSeparator { Layout.fillWidth: true; padding: 0; topPadding: 4 }
            }
            // A row is given its index; it reads its roles from the list's model itself.
            delegate: LibraryRowDelegate {
                required index
                onMenuRequested: (meeting) => {
                    moveMenu.meetingID = meeting
                    moveMenu.popup()
                }
            }
            Keys.onReturnPressed: App.library.openRow(currentIndex)
            ScrollBar.vertical: ScrollBar {}
        }

        Label {
            objectName: "noMatches"
            visible: App.library.noMatches
            text: "No matching meetings"
            font.pixelSize: 11
            opacity: 0.6
            Layout.leftMargin: 12
            Layout.topMargin: 4
        }

        ToolButton {
            objectName: "askRow"
            visible: App.library.askTitle !== ""
            flat: true
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Accessible.name: App.library.askTitle
            ToolTip.visible: hovered
            ToolTip.text: App.commands.withShortcut("askYourMeetings", "Decisions, action items and passages across meetings")
            ToolTip.delay: 600
            onClicked: App.library.askAboutSearch()
            contentItem: RowLayout {
                spacing: 6
                SymbolImage { symbol: "questionmark.bubble"; color: colors.plum; size: 14 }
                Label {
                    textFormat: Text.PlainText
                    text: App.library.askTitle
                    color: colors.plum
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }

        ToolButton {
            id: toolsButton
            objectName: "libraryTools"
            text: "Library tools"
            Layout.leftMargin: 6
            Layout.bottomMargin: 6
            Accessible.name: text
            onClicked: toolsMenu.popup(toolsButton, 0, -toolsMenu.implicitHeight)
            contentItem: RowLayout {
                spacing: 6
                SymbolImage { symbol: "tray" }
                Label { textFormat: Text.PlainText; text: toolsButton.text }
            }

            Menu {
                id: toolsMenu
                objectName: "libraryToolsMenu"
                Repeater {
                    model: App.library.tools
                    DividedMenuItem {
                        required property string itemID
                        required property string title
                        required enabled
                        required dividerBefore
                        text: title
                        onTriggered: App.library.runTool(itemID)
                    }
                }
            }
        }

        ColumnLayout {
            visible: App.library.recoveryNotice !== ""
            spacing: 0
            Layout.fillWidth: true
            MenuSeparator { Layout.fillWidth: true; padding: 0 }
            ToolButton {
                id: storageNoticeButton
                objectName: "storageNotice"
                flat: true
                Layout.margins: 4
                Layout.fillWidth: true
                Accessible.name: "Storage needs review"
                Accessible.description: App.library.recoveryNotice
                ToolTip.visible: hovered
                ToolTip.text: App.library.recoveryNotice
                ToolTip.delay: 600
                onClicked: storageNotices.open()
                contentItem: RowLayout {
                    spacing: 6
                    SymbolImage { symbol: "externaldrive.badge.exclamationmark"; color: colors.attention; size: 14 }
                    Label {
                        text: "Storage needs review"
                        color: colors.attention
                        font.pixelSize: 11
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    // What reading the library found, one notice a row, each naming its meeting and file.
    Sheet {
        id: storageNotices
        objectName: "storageNotices"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: storageNotices.fittedWidth(520)
        modal: true
        title: "Storage needs review"
        closePolicy: Popup.CloseOnEscape
        ColumnLayout {
            width: parent.width
            spacing: 10
            Repeater {
                model: App.library.recoveryNotices
                Label {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                text: "Done"
                Accessible.name: text
                onClicked: storageNotices.close()
            }
        }
    }

    NoltColors { id: colors }

    // The context menu of a meeting row, one for the whole list: made once, not per row.
    Menu {
        id: moveMenu
        objectName: "moveMenu"

        // The meeting it files.
        property string meetingID: ""

        Menu {
            title: "Move to folder"
            Repeater {
                model: App.library.moveItems
                DividedMenuItem {
                    required property string itemID
                    required property string title
                    required enabled
                    required dividerBefore
                    text: title
                    onTriggered: () => {
                        if (itemID === "newFolder") App.library.openNewFolder(moveMenu.meetingID)
                        else App.library.moveMeeting(moveMenu.meetingID, itemID === "unfiled" ? "" : itemID)
                    }
                }
            }
        }
    }

    // An item of the sidebar's toolbar: its symbol (and title, when asked), its help as tooltip.
    component SidebarToolButton: ToolButton {
        property string symbol: ""
        property string help: ""

        display: AbstractButton.IconOnly
        icon.source: Symbols.source(symbol)
        icon.color: palette.buttonText
        icon.width: 18
        icon.height: 18
        Accessible.name: text
        Accessible.description: help
        ToolTip.visible: hovered
        ToolTip.text: help
        ToolTip.delay: 600
    }
}

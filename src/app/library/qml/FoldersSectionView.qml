// The "Folders" section at the top of the library list: the folder rows, "New folder…" and the
// tag filter menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    spacing: 0

    Label {
        text: "Folders"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        opacity: 0.6
        Layout.leftMargin: 12
        Layout.topMargin: 8
        Layout.bottomMargin: 4
        Accessible.role: Accessible.Heading
    }

    Repeater {
        model: App.library.folders

        FolderRow {
            Layout.fillWidth: true
            onMenuRequested: if (dropTarget && filter !== "unfiled") folderMenu.popupFor(this, false)
            Keys.onMenuPressed: if (dropTarget && filter !== "unfiled") folderMenu.popupFor(this, true)
        }
    }

    // One menu for every folder row, made when first shown, not once a row.
    Menu {
        id: folderMenu
        objectName: "folderMenu"

        property string filter: ""

        // At the pointer for a click, under the row for the menu key.
        function popupFor(row, byKey) {
            filter = row.filter
            if (byKey) popup(row, 0, row.height)
            else popup()
        }

        MenuItem {
            text: "Rename…"
            onTriggered: App.library.openRenameFolder(folderMenu.filter)
        }
        MenuItem {
            text: "Delete folder…"
            onTriggered: App.library.openDeleteFolder(folderMenu.filter)
        }
    }

    ItemDelegate {
        id: newFolder
        objectName: "newFolderButton"
        Layout.fillWidth: true
        padding: 6
        leftPadding: 10
        text: "New folder…"
        Accessible.name: text
        ToolTip.visible: hovered
        ToolTip.text: App.library.newFolderHelp
        ToolTip.delay: 600
        onClicked: App.library.openNewFolder()
        // Drawn like the folder rows above it, not as a field.
        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: 6
            color: newFolder.visualFocus || newFolder.hovered ? Qt.rgba(0, 0, 0, 0.05) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 8
            SymbolImage { symbol: "folder.badge.plus"; opacity: 0.6 }
            Label { textFormat: Text.PlainText; text: newFolder.text; opacity: 0.7; Layout.fillWidth: true }
        }
    }

    ToolButton {
        id: tagMenuButton
        objectName: "tagMenuButton"
        visible: App.library.tagMenuShown
        Layout.fillWidth: true
        Layout.leftMargin: 4
        flat: true
        Accessible.name: App.library.tagMenuAccessibleName
        ToolTip.visible: hovered
        ToolTip.text: "Show only meetings with every chosen tag"
        ToolTip.delay: 600
        onClicked: tagMenu.popup(tagMenuButton, 0, tagMenuButton.height)
        contentItem: RowLayout {
            spacing: 6
            SymbolImage {
                symbol: App.library.tagsChosen ? "tag.fill" : "tag"
                color: App.library.tagsChosen ? colors.plum : palette.windowText
            }
            Label {
                textFormat: Text.PlainText
                text: App.library.tagMenuLabel
                color: App.library.tagsChosen ? colors.plum : palette.windowText
                opacity: App.library.tagsChosen ? 1 : 0.7
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }

        Menu {
            id: tagMenu
            objectName: "tagMenu"
            Repeater {
                model: App.library.tagItems
                DividedMenuItem {
                    required property string itemID
                    required property string title
                    required checked
                    required dividerBefore
                    text: title
                    checkable: itemID !== ""
                    onTriggered: itemID === "" ? App.library.clearTags() : App.library.toggleTag(itemID)
                }
            }
        }
    }

    NoltColors { id: colors }

    // One row of the folders section: its icon, title and meeting count; a drop target for dragged meetings when `dropTarget` is set. A hovering drag outshines the selection.
    component FolderRow: ItemDelegate {
        id: row

        required property string filter
        required property string title
        required property string symbol
        required property int count
        required property bool selected
        required property bool dropTarget
        required property string help
        required property string accessibleName
        readonly property bool targeted: drop.containsDrag

        signal menuRequested()

        text: title
        padding: 6
        leftPadding: 10
        rightPadding: 10
        Accessible.name: accessibleName
        Accessible.role: Accessible.Button
        Accessible.selected: selected
        ToolTip.visible: help !== "" && hovered
        ToolTip.text: help
        ToolTip.delay: 600
        onClicked: App.library.selectFolder(filter)

        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: 6
            color: row.targeted ? Qt.rgba(0.39, 0.27, 0.34, 0.25)
                 : row.selected ? Qt.rgba(0.39, 0.27, 0.34, 0.12)
                 : row.visualFocus ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 8
            SymbolImage { symbol: row.symbol }
            Label {
                textFormat: Text.PlainText
                text: row.text
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            // No count until the library is read: its accessible name says it is loading.
            Label {
                textFormat: Text.PlainText
                visible: !App.library.loading
                text: row.count
                font.pixelSize: 11
                opacity: 0.6
            }
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: row.menuRequested()
        }

        DropArea {
            id: drop
            anchors.fill: parent
            enabled: row.dropTarget
            keys: ["text/plain"]
            onDropped: (event) => {
                const accepted = App.library.dropOnFolder(row.filter, [event.getDataAsString("text/plain")])
                if (accepted) event.acceptProposedAction()
                else event.accepted = false
            }
        }
    }
}

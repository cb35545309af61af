// The main window's modal surfaces: the delete-meeting and move-to-Trash confirmations, the
// folder name prompt and the delete-folder confirmation, the one sheet that is up (a titled
// stand-in where the sheet's own view is not in this version) and the window alert, which sits
// in `alertArea` (the detail column) rather than across the sidebar.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: dialogs
    // Where the window alert is centred; the whole window when unset or hidden (the first run).
    property Item alertArea: null

    Sheet {
        objectName: "deleteMeetingDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Delete this meeting and its local audio?"
        visible: App.library.deleteOpen
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.dismissDelete()
        Label {
            objectName: "deleteMeetingMessage"
            textFormat: Text.PlainText
            text: "Nolt removes its notes, transcript, recordings and attached files from this computer. This can't be undone."
            wrapMode: Text.Wrap
            width: 360
        }
        footer: DialogFooter {
            Button { objectName: "deleteMeetingButton"; text: "Delete meeting"; onClicked: App.library.confirmDelete() }
            Button { text: "Cancel"; onClicked: App.library.dismissDelete() }
        }
    }

    Sheet {
        objectName: "moveToTrashDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Move attachment to Trash?"
        visible: App.library.attachmentRemovalOpen
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.dismissAttachmentRemoval()
        Label { text: App.library.attachmentRemovalName; textFormat: Text.PlainText }
        footer: DialogFooter {
            Button { text: "Move to Trash"; onClicked: App.library.confirmAttachmentRemoval() }
            Button { text: "Cancel"; onClicked: App.library.dismissAttachmentRemoval() }
        }
    }

    Sheet {
        id: folderPrompt
        objectName: "folderPrompt"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: App.library.folderPromptTitle
        visible: App.library.folderPromptOpen
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.cancelFolderPrompt()
        onOpened: nameField.forceActiveFocus()
        ColumnLayout {
            spacing: 8
            TextField {
                id: nameField
                objectName: "folderNameField"
                placeholderText: "Folder name"
                text: App.library.folderName
                Accessible.name: "Folder name"
                Layout.preferredWidth: 300
                onTextEdited: App.library.folderName = text
                onAccepted: App.library.commitFolderPrompt()
            }
            Label {
                text: "Folders are one level deep. A meeting can be in one folder."
                font.pixelSize: 11
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.preferredWidth: 300
            }
        }
        footer: DialogFooter {
            Button { objectName: "folderCommit"; text: App.library.folderPromptCommit; onClicked: App.library.commitFolderPrompt() }
            Button { text: "Cancel"; onClicked: App.library.cancelFolderPrompt() }
        }
    }

    Sheet {
        objectName: "deleteFolderDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: App.library.folderDeleteTitle
        visible: App.library.folderDeleteOpen
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.cancelDeleteFolder()
        Label { textFormat: Text.PlainText; text: App.library.folderDeleteMessage; wrapMode: Text.Wrap; width: 320 }
        footer: DialogFooter {
            Button { objectName: "deleteFolderButton"; text: "Delete folder"; onClicked: App.library.confirmDeleteFolder() }
            Button { text: "Cancel"; onClicked: App.library.cancelDeleteFolder() }
        }
    }

    Sheet {
        objectName: "windowSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: App.library.sheetTitle
        visible: App.library.sheet !== ""
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.dismissSheet()
        Label { textFormat: Text.PlainText; text: App.library.sheetUnavailableText; wrapMode: Text.Wrap; width: 360 }
        footer: DialogFooter {
            Button { objectName: "sheetClose"; text: "Close"; onClicked: App.library.dismissSheet() }
        }
    }

    Sheet {
        id: windowAlert
        objectName: "windowAlert"
        parent: dialogs.alertArea && dialogs.alertArea.visible ? dialogs.alertArea : dialogs
        anchors.centerIn: parent
        // As wide as the wrapped message, not as its unwrapped line.
        width: windowAlert.fittedWidth(windowAlertText.width + leftPadding + rightPadding)
        modal: true
        title: "Nolt"
        visible: App.library.alert !== ""
        closePolicy: Popup.CloseOnEscape
        onRejected: App.library.dismissAlert()
        Label {
            id: windowAlertText
            text: App.library.alert
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            // Narrower than its area, so that it never reaches past the column.
            width: Math.max(160, Math.min(360, (windowAlert.parent ? windowAlert.parent.width : 400) - 72))
        }
        footer: DialogFooter {
            Button { objectName: "alertOK"; text: "OK"; onClicked: App.library.dismissAlert() }
        }
    }

    // The buttons of a dialog, in a row at its trailing edge.
    component DialogFooter: Pane {
        default property alias buttons: row.data

        padding: 12
        topPadding: 0
        background: Item {}
        RowLayout {
            id: row
            anchors.right: parent.right
            spacing: 8
        }
    }
}

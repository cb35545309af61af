// Shows the app's current question over the window: an alert with its buttons, or a file or
// folder panel. Whatever closes it without a choice (Escape, the panel's Cancel) answers the
// asking task's fallback.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Nolt

Item {
    id: host

    Dialog {
        id: alert
        objectName: "promptAlert"

        parent: Overlay.overlay
        anchors.centerIn: parent
        // The message's unwrapped width would stretch the alert across the sidebar.
        width: Math.min(implicitWidth, 480)
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: App.prompts.title
        visible: App.prompts.active && App.prompts.kind === "alert"
        onRejected: App.prompts.dismiss()

        Label {
            width: Math.min(implicitWidth, 420)
            text: App.prompts.message
            wrapMode: Text.WordWrap
            visible: text !== ""
        }

        footer: DialogButtonBox {
            Repeater {
                model: App.prompts.buttonLabels

                Button {
                    required property string modelData
                    required property int index

                    text: modelData
                    highlighted: App.prompts.buttonRoles[index] === "primary"
                    focus: highlighted
                    onClicked: App.prompts.choose(index)
                    Keys.onReturnPressed: App.prompts.choose(index)
                    Keys.onEnterPressed: App.prompts.choose(index)
                }
            }
        }
    }

    FileDialog {
        id: filePanel

        title: App.prompts.title
        fileMode: App.prompts.kind === "saveFile" ? FileDialog.SaveFile
                : App.prompts.kind === "openFiles" ? FileDialog.OpenFiles : FileDialog.OpenFile
        currentFolder: App.prompts.directory
        nameFilters: App.prompts.nameFilters
        onAccepted: App.prompts.chooseFiles(fileMode === FileDialog.OpenFiles ? selectedFiles : [selectedFile])
        onRejected: App.prompts.dismiss()
    }

    FolderDialog {
        id: folderPanel

        title: App.prompts.title
        currentFolder: App.prompts.directory
        onAccepted: App.prompts.chooseFiles([selectedFolder])
        onRejected: App.prompts.dismiss()
    }

    function present() {
        const kind = App.prompts.kind
        if (kind === "openFile" || kind === "openFiles" || kind === "saveFile") {
            if (kind === "saveFile" && App.prompts.suggestedName !== "")
                filePanel.selectedFile = App.prompts.directory.toString() + "/" + encodeURIComponent(App.prompts.suggestedName)
            filePanel.open()
        } else if (kind === "chooseFolder") {
            folderPanel.open()
        }
    }

    Connections {
        target: App.prompts
        function onCurrentChanged() { host.present() }
    }
}

// The person editor: the name, the other names (one a line) and the person's own notes, saved
// with "Save person" (Return in the name field) or left with "Cancel" (Escape).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: editor
    objectName: "personEditor"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: editor.fittedWidth(520)
    height: editor.fittedHeight(490)
    title: App.people.editorTitle
    visible: App.people.editorOpen
    closePolicy: Popup.CloseOnEscape
    onRejected: App.people.cancelEditor()
    onOpened: nameField.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        FocusScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ColumnLayout {
                width: editor.availableWidth - 16
                spacing: 6
                TextField {
                    id: nameField
                    objectName: "personNameField"
                    Layout.fillWidth: true
                    placeholderText: "Name"
                    Accessible.name: "Person name"
                    text: App.people.editorName
                    onTextEdited: App.people.editorName = text
                    onAccepted: App.people.savePerson()
                }
                Label { text: "Other names · one per line"; font.bold: true }
                FocusTextArea {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 80
                    wrapMode: TextEdit.Wrap
                    background: Rectangle { color: editor.palette.base; border.color: editor.palette.mid; radius: 2 }
                    Accessible.name: "Other names"
                    text: App.people.editorAliases
                    onTextChanged: if (text !== App.people.editorAliases) App.people.editorAliases = text
                }
                Label { textFormat: Text.PlainText; text: App.people.aliasesNote; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
                Label { text: "Your context for next time"; font.bold: true }
                FocusTextArea {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 130
                    wrapMode: TextEdit.Wrap
                    background: Rectangle { color: editor.palette.base; border.color: editor.palette.mid; radius: 2 }
                    Accessible.name: "Personal context"
                    text: App.people.editorNotes
                    onTextChanged: if (text !== App.people.editorNotes) App.people.editorNotes = text
                }
                Label { textFormat: Text.PlainText; text: App.people.privacyNote; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: App.people.error !== ""
            text: App.people.error
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Button { text: "Cancel"; onClicked: App.people.cancelEditor() }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "savePersonButton"
                text: "Save person"
                highlighted: true
                enabled: App.people.canSavePerson
                onClicked: App.people.savePerson()
            }
        }
    }
}

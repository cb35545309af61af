// The material details editor: the material's caption and its link to a moment of one of the
// meeting's saved recordings, with Cancel and Save; "This material has been removed." and
// Close once the material or its meeting is gone.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: editor
    readonly property AttachmentDetailsFacade details: App.attachmentDetails

    objectName: "attachmentDetails"
    spacing: 16
    width: 540

    Label {
        textFormat: Text.PlainText
        text: editor.details.title
        font.pixelSize: 18
        font.bold: true
    }

    ColumnLayout {
        visible: !editor.details.removed
        spacing: 16
        Layout.fillWidth: true

        Label {
            textFormat: Text.PlainText
            objectName: "materialName"
            text: editor.details.displayName
            color: DetailTheme.secondaryText
        }
        Label {
            text: "Caption"
            font.weight: Font.DemiBold
        }
        FocusScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            FocusTextArea {
                id: caption
                objectName: "captionField"
                Accessible.name: "Caption"
                text: editor.details.caption
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                background: Rectangle {
                    radius: 6
                    border.color: DetailTheme.quaternaryFill
                    color: "transparent"
                }
                onTextChanged: editor.details.caption = caption.text
            }
        }
        Label {
            text: "Link to an audio moment"
            font.weight: Font.DemiBold
        }
        RowLayout {
            spacing: 8
            Label { text: "Recording part" }
            ComboBox {
                objectName: "partPicker"
                Accessible.name: "Recording part"
                model: editor.details.parts
                currentIndex: editor.details.partIndex
                onActivated: (index) => editor.details.partIndex = index
                Layout.fillWidth: true
            }
        }
        RowLayout {
            visible: editor.details.showsTime
            spacing: 8
            Label { text: "Time in this part" }
            TextField {
                objectName: "timeField"
                Accessible.name: "Time in this part"
                text: editor.details.time
                placeholderText: "Seconds or mm:ss"
                onTextEdited: editor.details.time = text
                Layout.fillWidth: true
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: editor.details.showsTime
            text: editor.details.timeNote
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Label {
            textFormat: Text.PlainText
            objectName: "saveError"
            visible: editor.details.error !== ""
            text: editor.details.error
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.problem
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "cancelButton"
                text: "Cancel"
                onClicked: editor.details.close()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "saveButton"
                text: "Save"
                highlighted: true
                onClicked: editor.details.save()
            }
        }
        Shortcut {
            sequences: ["Escape"]
            enabled: editor.visible && !editor.details.removed
            onActivated: editor.details.close()
        }
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: editor.visible && !editor.details.removed && !caption.activeFocus
            onActivated: editor.details.save()
        }
    }

    ColumnLayout {
        visible: editor.details.removed
        spacing: 16
        Label {
            textFormat: Text.PlainText
            objectName: "removedText"
            text: editor.details.removedText
            color: DetailTheme.secondaryText
        }
        Button {
            objectName: "closeButton"
            text: "Close"
            onClicked: editor.details.close()
        }
    }
}

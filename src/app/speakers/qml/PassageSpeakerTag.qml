// The speaker tag at the head of a transcript passage: who said it, in the speaker's colour
// (the caution colour, its name followed by a question mark, while uncertain). Its menu moves just this passage
// to a speaker, to someone named in a prompt, or back to the automatic speaker.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ToolButton {
    id: tagButton
    contentItem: PlainControlText { control: tagButton; centred: true }
    property string passageID
    property speakerTagValue tag

    objectName: "passageSpeaker"
    text: tag.text
    font.pixelSize: DetailTheme.captionSize
    font.weight: Font.DemiBold
    palette.buttonText: tag.uncertain ? DetailTheme.caution : SpeakerColors.color(tag.colorIndex)
    Accessible.name: tag.accessibleName
    Accessible.description: tag.help
    ToolTip.visible: hovered
    ToolTip.text: tag.help
    onClicked: menu.open()

    Menu {
        id: menu
        y: tagButton.height
        MenuItem {
            text: App.speakers.tagPromptTitle()
            enabled: false
        }
        Instantiator {
            model: App.speakers.rows
            delegate: MenuItem {
                id: speakerItem
                contentItem: PlainControlText { control: speakerItem }
                required property speakerRowValue modelData
                text: modelData.name
                Accessible.name: modelData.name
                checkable: true
            }
            onObjectAdded: (index, object) => {
                menu.insertItem(index + 1, object)
                // The speaker the passage is decided for carries the check mark.
                object.checked = Qt.binding(() => object.modelData.speakerID === tagButton.tag.chosenID)
                object.triggered.connect(() => App.speakers.assignPassage(tagButton.passageID, object.modelData.speakerID))
            }
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        MenuSeparator {}
        MenuItem {
            text: "Someone else\u2026"
            onTriggered: {
                nameField.text = ""
                prompt.open()
            }
        }
        MenuItem {
            visible: tagButton.tag.manual
            height: visible ? implicitHeight : 0
            text: "Use the automatic speaker"
            onTriggered: App.speakers.clearPassage(tagButton.passageID)
        }
    }

    Sheet {
        id: prompt
        title: App.speakers.tagPromptTitle()
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: prompt.fittedWidth(360)
        ColumnLayout {
            width: parent.width
            Label {
                textFormat: Text.PlainText
                text: App.speakers.tagPromptMessage()
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            TextField {
                id: nameField
                placeholderText: "Name"
                Accessible.name: "Name"
                Layout.fillWidth: true
                onAccepted: prompt.accept()
            }
        }
        footer: DialogButtonBox {
            standardButtons: Dialog.Cancel
            Button {
                text: "Assign"
                onClicked: prompt.accept()
            }
            onRejected: prompt.reject()
        }
        onAccepted: App.speakers.assignPassageToName(tagButton.passageID, nameField.text)
    }
}

// The name editor of one speaker, in a popup beside its row: the title and explanation the
// facade gives, the name field, and Clear, Cancel and Save. Return saves, Escape cancels.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Popup {
    id: popup
    readonly property SpeakersPanelFacade speakers: App.speakers
    // The speaker whose editor this is; it opens while the facade edits that speaker.
    property string speakerID
    readonly property bool wanted: speakerID !== "" && speakers.editingID === speakerID

    objectName: "speakerNameEditor"
    width: 300
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    onOpened: {
        field.text = speakers.editorName
        field.forceActiveFocus()
    }
    onWantedChanged: wanted ? open() : close()
    onClosed: if (wanted) speakers.edit("")

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Label {
            text: popup.speakers.editorTitle
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Label {
            text: popup.speakers.editorExplanation
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            id: field
            objectName: "speakerNameField"
            placeholderText: popup.speakers.editorPlaceholder
            Accessible.name: popup.speakers.editorPlaceholder
            Layout.fillWidth: true
            onAccepted: popup.speakers.saveName(text)
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                visible: popup.speakers.editorClearTitle !== ""
                text: popup.speakers.editorClearTitle
                onClicked: popup.speakers.saveName("")
            }
            Item { Layout.fillWidth: true }
            Button {
                text: "Cancel"
                onClicked: popup.speakers.edit("")
            }
            Button {
                text: "Save"
                // Several forms save; a screen reader names what this one saves.
                Accessible.name: "Save name"
                highlighted: true
                onClicked: popup.speakers.saveName(field.text)
            }
        }
    }
}

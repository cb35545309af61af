// The name editor of one speaker, in a popup beside its row: the title and explanation the
// facade gives, the name field, the names found in the meeting as chips that fill the field,
// and Clear, Cancel and Save. Return saves, Escape cancels.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: popup
    readonly property SpeakersPanelFacade speakers: App.speakers
    // The speaker whose editor this is; it opens while the facade edits that speaker.
    property string speakerID
    readonly property bool wanted: speakerID !== "" && speakers.editingID === speakerID

    objectName: "speakerNameEditor"
    width: popup.fittedWidth(300)
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    // Kept inside the window: beside a row low in the pane, the chips would push its buttons
    // past the window's edge.
    margins: 8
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
            textFormat: Text.PlainText
            text: popup.speakers.editorTitle
            font.weight: Font.DemiBold
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        Label {
            textFormat: Text.PlainText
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
        Label {
            visible: popup.speakers.editorSuggestions.length > 0
            text: "From this meeting"
            font.pixelSize: DetailTheme.captionSize
            font.weight: Font.DemiBold
            color: DetailTheme.secondaryText
        }
        ChipFlowLayout {
            visible: popup.speakers.editorSuggestions.length > 0
            spacing: 5
            Layout.fillWidth: true
            Repeater {
                model: popup.speakers.editorSuggestions
                delegate: Button {
                    id: suggestion
                    contentItem: PlainControlText { control: suggestion; centred: true }
                    required property int index
                    required property string modelData
                    text: modelData
                    font.pixelSize: DetailTheme.captionSize
                    ToolTip.visible: hovered
                    ToolTip.text: popup.speakers.editorReasons[index] ?? ""
                    Accessible.description: popup.speakers.editorReasons[index] ?? ""
                    // Fills the field; saving stays the person's choice.
                    onClicked: field.text = modelData
                }
            }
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

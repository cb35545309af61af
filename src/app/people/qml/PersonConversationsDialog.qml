// The conversations editor of one person: the suggested and linked conversations (or all of
// them), searched by title and paged by 100, each with the meeting's named speakers who are
// the person; "Save links" stores the choice, "Cancel" (Escape) drops it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Dialog {
    id: linker
    objectName: "personConversations"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 680
    height: 590
    title: App.people.linkerTitle
    visible: App.people.linkerOpen
    closePolicy: Popup.CloseOnEscape
    onRejected: App.people.cancelLinker()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label { text: App.people.linkerExplanation; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
        RowLayout {
            Layout.fillWidth: true
            TextField {
                Layout.fillWidth: true
                placeholderText: "Search conversation titles"
                Accessible.name: "Search conversation titles"
                text: App.people.linkerQuery
                onTextEdited: App.people.linkerQuery = text
            }
            CheckBox {
                id: suggestionsBox
                text: "Suggestions and linked"
                checked: App.people.onlySuggestions
                onToggled: App.people.onlySuggestions = suggestionsBox.checked
            }
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            clip: true
            ColumnLayout {
                width: linker.availableWidth - 16
                spacing: 12
                Label {
                    visible: App.people.linkerEmpty !== ""
                    text: App.people.linkerEmpty
                    wrapMode: Text.Wrap
                    opacity: 0.65
                    Layout.fillWidth: true
                }
                Repeater {
                    model: App.people.linkerRows
                    delegate: Frame {
                        id: card
                        required property var modelData
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: parent.width
                            spacing: 4
                            CheckBox {
                                id: meetingBox
                                text: card.modelData.title
                                checked: card.modelData.selected
                                Accessible.name: card.modelData.title
                                onToggled: App.people.setMeetingLinked(card.modelData.id, meetingBox.checked)
                            }
                            Label { text: card.modelData.date; opacity: 0.6; font.pixelSize: 11 }
                            Label {
                                visible: card.modelData.reason !== ""
                                text: card.modelData.reason
                                opacity: 0.6
                                font.pixelSize: 11
                            }
                            Label {
                                visible: card.modelData.selected
                                text: "Named speakers for this person"
                                font.bold: true
                            }
                            Label {
                                visible: card.modelData.selected && card.modelData.speakers.length === 0
                                text: App.people.noNamedSpeakers
                                wrapMode: Text.Wrap
                                opacity: 0.6
                                font.pixelSize: 11
                                Layout.fillWidth: true
                            }
                            Repeater {
                                model: card.modelData.selected ? card.modelData.speakers : []
                                delegate: CheckBox {
                                    id: speakerBox
                                    required property var modelData
                                    text: modelData.label
                                    checked: modelData.selected
                                    onToggled: App.people.setSpeakerLinked(speakerBox.modelData.meetingID, speakerBox.modelData.id, speakerBox.checked)
                                }
                            }
                        }
                    }
                }
                Button {
                    visible: App.people.linkerHasMore
                    text: "Show 100 more"
                    onClicked: App.people.showMoreConversations()
                }
            }
        }
        Label {
            visible: App.people.error !== ""
            text: App.people.error
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            visible: App.people.unavailableText !== ""
            Label { text: App.people.unavailableText; opacity: 0.65; font.pixelSize: 11 }
            Button { text: "Remove unavailable links"; onClicked: App.people.removeUnavailableLinks() }
        }
        Label {
            visible: App.people.sourceError !== ""
            text: App.people.sourceError
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Label { text: App.people.linkerFooter; opacity: 0.65; font.pixelSize: 11 }
            Item { Layout.fillWidth: true }
            Button { text: "Cancel"; onClicked: App.people.cancelLinker() }
            Button {
                objectName: "saveLinksButton"
                text: "Save links"
                highlighted: true
                enabled: App.people.canSaveLinks
                onClicked: App.people.saveLinks()
            }
        }
    }
}

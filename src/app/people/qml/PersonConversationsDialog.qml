// The conversations editor of one person: the suggested and linked conversations (or all of
// them), searched by title and paged by 100, each with the meeting's named speakers who are
// the person; "Save links" stores the choice, "Cancel" (Escape) drops it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: linker
    objectName: "personConversations"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: linker.fittedWidth(680)
    height: linker.fittedHeight(590)
    title: App.people.linkerTitle
    visible: App.people.linkerOpen
    closePolicy: Popup.CloseOnEscape
    onRejected: App.people.cancelLinker()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label { textFormat: Text.PlainText; text: App.people.linkerExplanation; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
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
                onCheckedChanged: if (suggestionsBox.checked !== App.people.onlySuggestions) App.people.onlySuggestions = suggestionsBox.checked
            }
        }
        FocusScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ColumnLayout {
                width: linker.availableWidth - 16
                spacing: 12
                Label {
                    textFormat: Text.PlainText
                    visible: App.people.linkerEmpty !== ""
                    text: App.people.linkerEmpty
                    wrapMode: Text.Wrap
                    opacity: 0.65
                    Layout.fillWidth: true
                }
                // Counted rather than listed, so that a change to one row (a box ticked) updates
                // the rows in place instead of making them all again under the pressed box.
                Repeater {
                    model: App.people.linkerRows.length
                    delegate: ColumnLayout {
                        id: entry
                        required property int index
                        readonly property var modelData: App.people.linkerRows[index] || ({})
                        readonly property bool isMeeting: modelData.kind === "meeting"
                        Layout.fillWidth: true
                        Layout.leftMargin: isMeeting ? 0 : 24
                        spacing: 2
                        CheckBox {
                            id: box
                            contentItem: PlainControlText { control: box }
                            text: entry.modelData.label || ""
                            checked: entry.modelData.selected === true
                            font.bold: entry.isMeeting
                            Accessible.name: entry.modelData.label || ""
                            // The accessible toggle changes checked without a toggled signal.
                            onCheckedChanged: {
                                if (box.checked === (entry.modelData.selected === true)) return
                                if (entry.isMeeting) App.people.setMeetingLinked(entry.modelData.id, box.checked)
                                else App.people.setSpeakerLinked(entry.modelData.meetingID, entry.modelData.id, box.checked)
                            }
                        }
                        Label { textFormat: Text.PlainText; visible: entry.isMeeting; text: entry.modelData.date || ""; opacity: 0.6; font.pixelSize: 11 }
                        Label {
                            textFormat: Text.PlainText
                            visible: entry.isMeeting && (entry.modelData.reason || "") !== ""
                            text: entry.modelData.reason || ""
                            opacity: 0.6
                            font.pixelSize: 11
                        }
                        Label {
                            visible: entry.isMeeting && entry.modelData.selected === true
                            text: "Named speakers for this person"
                            Layout.leftMargin: 24
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: entry.isMeeting && entry.modelData.selected === true && entry.modelData.noSpeakers === true
                            text: App.people.noNamedSpeakers
                            wrapMode: Text.Wrap
                            opacity: 0.6
                            font.pixelSize: 11
                            Layout.leftMargin: 24
                            Layout.fillWidth: true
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
            textFormat: Text.PlainText
            visible: App.people.error !== ""
            text: App.people.error
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            visible: App.people.unavailableText !== ""
            Label { textFormat: Text.PlainText; text: App.people.unavailableText; opacity: 0.65; font.pixelSize: 11 }
            Button { text: "Remove unavailable links"; onClicked: App.people.removeUnavailableLinks() }
        }
        Label {
            textFormat: Text.PlainText
            visible: App.people.sourceError !== ""
            text: App.people.sourceError
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; text: App.people.linkerFooter; opacity: 0.65; font.pixelSize: 11 }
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

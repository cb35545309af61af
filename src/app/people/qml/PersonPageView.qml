// The selected person's page: name, other names and linked conversations; the person's own
// notes; before the next conversation, the reviewed decisions, pending work and questions of
// the linked conversations with "Copy preparation" and "All reviewed history…"; the
// conversations; and the recent words of the speakers chosen for the person.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

FocusScrollView {
    id: pageView
    objectName: "personPage"
    clip: true
    contentWidth: availableWidth

    ColumnLayout {
        width: Math.min(pageView.availableWidth - 32, 920)
        x: 16
        spacing: 12

        Item { implicitHeight: 4 }
        Label {
            text: App.people.page.name || ""
            font.pixelSize: 22
            font.bold: true
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
        }
        Label {
            visible: (App.people.page.aliasesLine || "") !== ""
            text: App.people.page.aliasesLine || ""
            textFormat: Text.PlainText
            opacity: 0.7
        }
        Label { textFormat: Text.PlainText; text: App.people.page.countLine || ""; opacity: 0.7 }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            enabled: App.people.profileActionsEnabled
            Button { text: "Link conversations…"; onClicked: App.people.linkConversations() }
            Button { text: "Edit profile…"; onClicked: App.people.editPerson() }
            Button {
                id: moreButton
                text: "More"
                onClicked: moreMenu.open()
                Menu {
                    id: moreMenu
                    y: moreButton.height
                    MenuItem { text: "Refresh sources"; onTriggered: App.people.refreshSources() }
                    MenuItem { text: "Remove profile…"; onTriggered: App.people.askToRemove() }
                }
            }
        }
        RowLayout {
            visible: App.people.page.loading === true
            BusyIndicator { running: parent.visible; implicitWidth: 24; implicitHeight: 24 }
            Label { textFormat: Text.PlainText; text: App.people.page.loadingText || "" }
        }
        Label {
            textFormat: Text.PlainText
            visible: (App.people.page.error || "") !== ""
            text: App.people.page.error || ""
            color: "#b3261e"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Frame {
            visible: (App.people.page.notes || "") !== ""
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                Label { text: "Your context"; font.bold: true; Accessible.role: Accessible.Heading }
                TextEdit {
                    text: App.people.page.notes || ""
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: palette.text
                    Layout.fillWidth: true
                }
            }
        }

        Frame {
            visible: App.people.page.hasConversations === true
            Layout.fillWidth: true
            ColumnLayout {
                width: parent.width
                spacing: 8
                Label { text: "Before your next conversation"; font.bold: true; font.pixelSize: 15; Accessible.role: Accessible.Heading }
                Label { textFormat: Text.PlainText; text: App.people.page.preparationNote || ""; wrapMode: Text.Wrap; opacity: 0.7; Layout.fillWidth: true }
                Repeater {
                    model: App.people.page.sections || []
                    delegate: ColumnLayout {
                        id: section
                        required property personSectionValue modelData
                        Layout.fillWidth: true
                        spacing: 4
                        Label { textFormat: Text.PlainText; text: section.modelData.title; font.bold: true; Accessible.role: Accessible.Heading }
                        Label { textFormat: Text.PlainText; visible: section.modelData.empty !== ""; text: section.modelData.empty; opacity: 0.6 }
                        Repeater {
                            model: section.modelData.items
                            delegate: ColumnLayout {
                                id: item
                                required property personSectionItemValue modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 1
                                Label { text: item.modelData.text; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true }
                                Label { textFormat: Text.PlainText; visible: item.modelData.planning !== ""; text: item.modelData.planning; opacity: 0.6; font.pixelSize: 11 }
                                Button {
                                    id: sourceButton
                                    contentItem: PlainControlText { control: sourceButton; centred: true }
                                    flat: true
                                    text: item.modelData.source
                                    enabled: App.people.page.ready === true
                                    onClicked: App.people.openItem(item.modelData.section, item.index)
                                }
                            }
                        }
                    }
                }
                RowLayout {
                    Button {
                        text: App.people.page.copyLabel || ""
                        enabled: App.people.page.ready === true
                        onClicked: App.people.copyPreparation()
                    }
                    Button { text: "All reviewed history…"; onClicked: App.people.showAllHistory() }
                }
                Label { textFormat: Text.PlainText; visible: (App.people.page.earlierNote || "") !== ""; text: App.people.page.earlierNote || ""; opacity: 0.6 }
            }
        }

        ColumnLayout {
            visible: App.people.page.hasConversations === true
            Layout.fillWidth: true
            spacing: 6
            Label { text: "Conversations"; font.bold: true; font.pixelSize: 15; Accessible.role: Accessible.Heading }
            Repeater {
                model: App.people.page.conversations || []
                delegate: ItemDelegate {
                    id: conversation
                    required property personConversationValue modelData
                    Layout.fillWidth: true
                    Accessible.name: conversation.modelData.title
                    onClicked: App.people.openMeeting(conversation.modelData.id)
                    contentItem: RowLayout {
                        ColumnLayout {
                            spacing: 1
                            Layout.fillWidth: true
                            Label { text: conversation.modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; Layout.fillWidth: true }
                            Label { textFormat: Text.PlainText; text: conversation.modelData.caption; opacity: 0.6; font.pixelSize: 11 }
                        }
                        Label { text: "›"; opacity: 0.6 }
                    }
                }
            }
            Label { textFormat: Text.PlainText; visible: (App.people.page.manyNote || "") !== ""; text: App.people.page.manyNote || ""; opacity: 0.6; wrapMode: Text.Wrap }
        }

        ColumnLayout {
            visible: App.people.page.hasConversations === true && (App.people.page.passages || []).length > 0
            Layout.fillWidth: true
            spacing: 6
            Label { text: "Words from selected speakers"; font.bold: true; font.pixelSize: 15; Accessible.role: Accessible.Heading }
            Label { textFormat: Text.PlainText; text: App.people.page.wordsNote || ""; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
            Repeater {
                model: App.people.page.passages || []
                delegate: Frame {
                    id: card
                    required property personPassageValue modelData
                    required property int index
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: parent.width
                        TextEdit {
                            objectName: "personPassage"
                            text: card.modelData.text
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            color: palette.text
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: card.modelData.text
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: card.modelData.meetingTitle; textFormat: Text.PlainText; elide: Text.ElideRight; opacity: 0.6; Layout.fillWidth: true }
                            Button { text: "Listen"; enabled: App.people.page.ready === true; onClicked: App.people.listen(card.index) }
                            Button { text: "Open"; onClicked: App.people.openMeeting(card.modelData.meetingID) }
                        }
                    }
                }
            }
            Label { textFormat: Text.PlainText; text: App.people.page.wordsFootnote || ""; opacity: 0.6 }
        }

        Frame {
            visible: App.people.page.hasConversations === false
            Layout.fillWidth: true
            Accessible.role: Accessible.Grouping
            Accessible.name: App.people.page.emptyTitle || ""
            ColumnLayout {
                width: parent.width
                Label { textFormat: Text.PlainText; text: App.people.page.emptyTitle || ""; font.bold: true; Accessible.role: Accessible.Heading }
                Label { textFormat: Text.PlainText; text: App.people.page.emptyDescription || ""; wrapMode: Text.Wrap; opacity: 0.65; Layout.fillWidth: true }
                Button {
                    text: "Link conversations…"
                    highlighted: true
                    enabled: App.people.profileActionsEnabled
                    onClicked: App.people.linkConversations()
                }
            }
        }
        Item { implicitHeight: 12 }
    }
}

// The saved actions editor: the starters (customised as a copy) and the person's actions on
// the left, the form of the action being edited on the right.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: editorSheet

    objectName: "savedActionsSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Saved actions"
    visible: App.ask !== null && App.ask.editor.open
    closePolicy: Popup.CloseOnEscape
    onRejected: App.ask.editor.close()
    width: editorSheet.fittedWidth(820)
    height: editorSheet.fittedHeight(640)

    readonly property SavedActionsFacade editor: App.ask.editor

    footer: Pane {
        padding: 12
        topPadding: 0
        background: Item {}
        Button { anchors.right: parent.right; text: "Done"; onClicked: editorSheet.editor.close() }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 16

        ListView {
            id: list
            Layout.preferredWidth: 240
            Layout.fillHeight: true
            clip: true
            model: editorSheet.editor.rows
            section.property: "choiceSection"
            section.delegate: Label {
                textFormat: Text.PlainText
                required property string section
                text: section
                font.bold: true
                opacity: 0.7
                topPadding: 8
                bottomPadding: 4
            }
            delegate: ItemDelegate {
                id: actionRow
                contentItem: PlainControlText { control: actionRow }
                required property string choiceID
                required property string choiceTitle
                required property bool choiceChecked
                width: ListView.view.width
                text: choiceTitle
                highlighted: choiceChecked
                onClicked: App.ask.editor.select(actionRow.choiceID)
            }
        }

        FocusScrollView {
            id: formScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: formScroll.availableWidth
                spacing: 8

                TextField {
                    objectName: "actionName"
                    Layout.fillWidth: true
                    placeholderText: "Action name"
                    Accessible.name: "Action name"
                    text: editorSheet.editor.name
                    onTextEdited: editorSheet.editor.name = text
                }
                Label {
                    textFormat: Text.PlainText
                    text: "What should Nolt do?"
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }
                FocusTextArea {
                    Layout.fillWidth: true
                    Layout.minimumHeight: 130
                    wrapMode: TextEdit.Wrap
                    Accessible.name: "What should Nolt do?"
                    text: editorSheet.editor.instructions
                    onTextChanged: if (text !== editorSheet.editor.instructions) editorSheet.editor.instructions = text
                    background: Rectangle { radius: 6; color: palette.base; border.width: 1; border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
                }
                Label { textFormat: Text.PlainText; text: editorSheet.editor.counter; font.pixelSize: 11; opacity: 0.6 }
                RowLayout {
                    Label { text: "Context" }
                    ComboBox {
                        Accessible.name: "Context"
                        Layout.preferredWidth: 200
                        model: ["Recent meetings", "Matching meetings"]
                        currentIndex: editorSheet.editor.context === "search" ? 1 : 0
                        onActivated: (index) => editorSheet.editor.context = index === 1 ? "search" : "recentMeetings"
                    }
                }
                TextField {
                    visible: editorSheet.editor.context === "search"
                    Layout.fillWidth: true
                    placeholderText: "Search words, e.g. pricing or decisions"
                    Accessible.name: placeholderText
                    text: editorSheet.editor.searchText
                    onTextEdited: editorSheet.editor.searchText = text
                }
                RowLayout {
                    Label { text: "Date range" }
                    ComboBox {
                        id: daysBox
                        Layout.preferredWidth: 200
                        Accessible.name: "Date range"
                        function indexOf(days: int): int {
                            return days === 0 ? 0 : days === 7 ? 1 : days === 30 ? 2 : days === 90 ? 3 : -1
                        }
                        model: ["All dates", "Past week", "Past month", "Past 90 days"]
                        currentIndex: indexOf(editorSheet.editor.days)
                        displayText: currentIndex >= 0 ? currentText : "Past %1 days".arg(editorSheet.editor.days)
                        onActivated: (index) => editorSheet.editor.days = [0, 7, 30, 90][index]
                    }
                }
                Button {
                    id: typesButton
                    text: editorSheet.editor.templatesTitle
                    onClicked: typesMenu.open()
                    Menu {
                        id: typesMenu
                        y: typesButton.height
                        MenuItem { text: "Any meeting type"; onTriggered: editorSheet.editor.clearTemplates() }
                        Repeater {
                            model: editorSheet.editor.templates
                            delegate: MenuItem {
                                id: typeItem
                                contentItem: PlainControlText { control: typeItem }
                                required property string choiceID
                                required property string choiceTitle
                                required property bool choiceChecked
                                text: choiceTitle
                                checkable: true
                                checked: choiceChecked
                                AccessibleClick {}
                                onTriggered: App.ask.editor.toggleTemplate(typeItem.choiceID)
                            }
                        }
                    }
                }
                TextField {
                    Layout.fillWidth: true
                    placeholderText: "Speaker name (optional)"
                    Accessible.name: placeholderText
                    text: editorSheet.editor.speaker
                    onTextEdited: editorSheet.editor.speaker = text
                }
                Switch {
                    text: "Confirmed only"
                    checked: editorSheet.editor.confirmedOnly
                    AccessibleClick {}
                    onToggled: editorSheet.editor.confirmedOnly = checked
                }
                Label { textFormat: Text.PlainText; text: editorSheet.editor.note; font.pixelSize: 11; opacity: 0.6; wrapMode: Text.Wrap; Layout.fillWidth: true }
                TextEdit {
                    visible: editorSheet.editor.error !== ""
                    text: editorSheet.editor.error
                    readOnly: true
                    selectByMouse: true
                    color: "#d9730d"
                    wrapMode: TextEdit.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    Button {
                        objectName: "saveAction"
                        text: "Save action"
                        highlighted: true
                        enabled: editorSheet.editor.canSave
                        onClicked: editorSheet.editor.save()
                    }
                    Button {
                        visible: editorSheet.editor.canDelete
                        text: "Delete"
                        enabled: editorSheet.editor.canEdit
                        onClicked: editorSheet.editor.remove()
                    }
                    Item { Layout.fillWidth: true }
                    Button { text: "New action"; enabled: editorSheet.editor.canEdit; onClicked: editorSheet.editor.newAction() }
                }
            }
        }
    }
}

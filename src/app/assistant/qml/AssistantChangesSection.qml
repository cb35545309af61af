// The Assistant tab's changes by assistants: the switch that lets them make changes, what that
// allows, and the recent changes, each with "Undo" while it can still be undone.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property AssistantSettingsFacade assistant: null

    spacing: 6

    Label {
        text: "Changes by assistants"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Switch {
        text: "Let assistants make changes"
        checked: section.assistant !== null && section.assistant.allowsChanges
        AccessibleClick {}
        Accessible.name: text
        onToggled: section.assistant.allowsChanges = checked
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: section.assistant ? section.assistant.allowCaption : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }

    Label {
        Layout.topMargin: 12
        text: "Recent changes by assistants"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: section.assistant ? section.assistant.emptyText : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
    Repeater {
        model: section.assistant ? section.assistant.changes : []
        RowLayout {
            id: row
            required property assistantChangeValue modelData
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                opacity: row.modelData.muted ? 0.55 : 1
                Label {
                    Layout.fillWidth: true
                    text: row.modelData.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    Accessible.name: text
                }
                Label {
                    Layout.fillWidth: true
                    text: row.modelData.detail
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    opacity: 0.7
                }
            }
            Button {
                visible: row.modelData.canUndo
                text: "Undo"
                Accessible.name: "Undo: " + row.modelData.summary
                onClicked: section.assistant.undo(row.modelData.id)
            }
        }
    }
}

// The assistant tab: using the library from an AI assistant, the desktop search switch, which
// acts at once and stays when the window closes without saving, the changes by assistants and the
// script run when notes are ready.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        AssistantSetupSection {
            Layout.fillWidth: true
            visible: assistant !== null
            assistant: App.settings ? App.settings.assistant : null
        }

        SettingsHeading {
            Layout.topMargin: 8
            text: App.settings ? App.settings.systemSearchHeading : ""
        }
        Switch {
            text: App.settings ? App.settings.systemSearchTitle : ""
            checked: App.settings !== null && App.settings.systemSearch
            AccessibleClick {}
            Accessible.name: text
            onToggled: App.settings.systemSearch = checked
        }
        SettingsCaption { text: App.settings ? App.settings.systemSearchCaption : "" }

        AssistantChangesSection {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: assistant !== null
            assistant: App.settings ? App.settings.assistant : null
        }

        NotesReadyHookSection {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: hooks !== null
            hooks: App.settings && App.settings.assistant ? App.settings.assistant.hooks : null
        }
    }
}

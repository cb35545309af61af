// The Assistant tab's last section: Nolt's actions on the command line, and the script of the
// person's choice that runs each time a meeting's notes are ready.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property NotesReadyHookFacade hooks: null

    spacing: 6

    Label {
        text: "Scripts and the command line"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Label {
        Layout.fillWidth: true
        text: "Nolt's actions Start Notes and Stop Notes are in its menu in your desktop's launcher; Start Notes, Stop Notes and Get Recent Meetings answer on the command line (nolt start-notes, nolt stop-notes, nolt recent-meetings) and on the session bus. Nolt holds no Slack, email or other accounts: a script you write passes the results on with the accounts already on this computer."
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
    Switch {
        text: "After notes are ready, run a script"
        checked: section.hooks !== null && section.hooks.enabled
        AccessibleClick {}
        Accessible.name: text
        onToggled: section.hooks.enabled = checked
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: section.hooks !== null && section.hooks.enabled
        spacing: 6
        RowLayout {
            Label { text: "Script" }
            ComboBox {
                Layout.fillWidth: true
                model: section.hooks ? section.hooks.choices : []
                currentIndex: section.hooks ? section.hooks.choiceIndex : 0
                Accessible.name: "Script"
                onActivated: index => section.hooks.choiceIndex = index
            }
        }
        Label {
            Layout.fillWidth: true
            text: "Runs when Nolt finishes writing a meeting's notes, after a recording or an import. The script's input is the notes as text (Markdown): title, date, decisions and action items, each marked confirmed or unverified. Nothing runs while this is off."
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
        RowLayout {
            Button {
                text: "Refresh list"
                Accessible.name: text
                onClicked: section.hooks.refresh()
            }
            Button {
                text: "Open Hooks Folder"
                Accessible.name: text
                onClicked: section.hooks.openFolder()
            }
            BusyIndicator {
                visible: section.hooks !== null && section.hooks.running
                running: visible
                implicitWidth: 24
                implicitHeight: 24
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: section.hooks ? section.hooks.status : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: section.hooks ? section.hooks.lastRun : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: section.hooks && section.hooks.lastRunFailed ? "#c62828" : palette.windowText
            opacity: section.hooks && section.hooks.lastRunFailed ? 1 : 0.7
            Accessible.name: text
        }
    }
}

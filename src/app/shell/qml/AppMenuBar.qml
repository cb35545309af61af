// The window's menu bar: File, Edit, Recording, Playback and Help, with the commands in their
// order. Titles, shortcuts and enabling come from App.commands. From the keyboard, F10 opens the
// first menu shown and Alt with a title's first letter (its mnemonic, underlined) opens that
// menu; the arrow keys then go between the menus and along their entries, as on other desktops.
import QtQuick
import QtQuick.Controls
import Nolt

MenuBar {
    id: bar

    readonly property list<string> fileExports: App.commands ? App.commands.fileExports : []

    function indexIn(menu: Menu, entry: Item): int {
        for (let i = 0; i < menu.count; ++i) {
            if (menu.itemAt(i) === entry) return i
        }
        return -1
    }

    function openFirstMenu() {
        for (let i = 0; i < bar.count; ++i) {
            const item = bar.itemAt(i) as MenuBarItem
            if (item && item.visible) {
                item.triggered()
                if (item.menu) item.menu.currentIndex = 0
                return
            }
        }
    }

    // A menu that holds nothing this build offers is left out. The titles' first letters differ,
    // so each is its title's mnemonic.
    delegate: MenuBarItem {
        visible: menu !== null && App.commands !== null && App.commands.menuShown(menu.title)
        width: visible ? implicitWidth : 0
        text: menu ? "&" + menu.title : ""
        Accessible.name: menu ? menu.title : ""
    }

    Shortcut {
        sequence: "F10"
        onActivated: bar.openFirstMenu()
    }

    CommandMenu {
        title: App.commands ? App.commands.menuTitle("file") : ""
        CommandMenuItem { name: "newMeeting" }
        CommandMenuItem { name: "importRecordings" }
        CommandMenuItem { name: "importGranolaCSV" }
        CommandMenuItem { name: "openDemoMeeting" }
        CommandMenuItem { name: "recordingRecovery" }
        CommandSeparator { before: "backUpLibrary" }
        CommandMenuItem { name: "backUpLibrary" }
        CommandMenuItem { name: "restoreFromBackup" }
        CommandSeparator { before: "exportMarkdown" }
        CommandMenu {
            id: exportMenu
            title: "Export"
            CommandMenuItem { name: "exportMarkdown" }
            CommandMenuItem { name: "exportAllMarkdown" }
            CommandSeparator {
                id: fileExportsLine
                before: bar.fileExports.length > 0 ? bar.fileExports[0] : ""
            }
            // One entry per export format, in the formats' order, below the line above them.
            Instantiator {
                model: bar.fileExports
                delegate: CommandMenuItem {
                    required property string modelData
                    name: modelData
                }
                onObjectAdded: (index, object) => exportMenu.insertItem(bar.indexIn(exportMenu, fileExportsLine) + 1 + index,
                                                                        object as Item)
                onObjectRemoved: (index, object) => exportMenu.removeItem(object as Item)
            }
            CommandSeparator { before: "exportConfirmedNotes" }
            CommandMenuItem { name: "exportConfirmedNotes" }
        }
        CommandSeparator { before: "quit" }
        CommandMenuItem { name: "quit" }
    }
    CommandMenu {
        title: App.commands ? App.commands.menuTitle("edit") : ""
        CommandMenuItem { name: "askYourMeetings" }
        CommandMenuItem { name: "reviewSpeakers" }
        CommandMenuItem { name: "projectHistory" }
        CommandMenuItem { name: "reviewedFollowUps" }
        CommandMenuItem { name: "reviewSelectedMeeting" }
        CommandSeparator { before: "settings" }
        CommandMenuItem { name: "settings" }
    }
    CommandMenu {
        title: App.commands ? App.commands.menuTitle("recording") : ""
        CommandMenuItem { name: "pauseOrResumeRecording" }
        CommandMenuItem { name: "stopRecording" }
    }
    CommandMenu {
        title: App.commands ? App.commands.menuTitle("playback") : ""
        CommandMenuItem { name: "pauseOrResumeSavedAudio" }
        CommandMenuItem { name: "back15Seconds" }
        CommandMenuItem { name: "forward15Seconds" }
        CommandMenuItem { name: "stopPlayback" }
    }
    CommandMenu {
        title: App.commands ? App.commands.menuTitle("help") : ""
        CommandMenuItem { name: "help" }
        CommandMenuItem { name: "troubleshooting" }
        CommandMenuItem { name: "recordingSetup" }
        CommandSeparator { before: "checkForUpdates" }
        CommandMenuItem { name: "checkForUpdates" }
        CommandSeparator { before: "sendFeedback" }
        CommandMenuItem { name: "sendFeedback" }
    }
}

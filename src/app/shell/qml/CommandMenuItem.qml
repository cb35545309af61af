// One menu bar command: its title, shortcut and enabling come from App.commands; a command
// that this build does not offer takes no room. As desktop menus do, the entry shows its keys
// at its right end; a command with standard keys on this desktop (New, Quit) takes those.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

MenuItem {
    id: item

    property string name: ""
    readonly property CommandFacade command: App.commands ? App.commands.command(name) : null

    readonly property bool shown: command !== null && command.available
    // The keys as the entry shows them; empty without any.
    readonly property string keysText: command ? command.shortcutText : ""

    visible: shown
    height: shown ? implicitHeight : 0
    Accessible.name: command ? command.title : ""

    action: Action {
        text: item.command ? item.command.title : ""
        shortcut: item.command === null ? "" : (item.command.standardKey !== 0 ? item.command.standardKey : item.command.shortcut)
        enabled: item.command !== null && item.command.enabled
        onTriggered: item.command.trigger()
    }

    contentItem: RowLayout {
        spacing: 32
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: item.text
            font: item.font
            elide: Text.ElideRight
            color: item.highlighted ? item.palette.highlightedText : item.palette.text
        }
        Label {
            objectName: "menuKeys"
            visible: item.keysText !== ""
            textFormat: Text.PlainText
            text: item.keysText
            font: item.font
            color: item.highlighted ? item.palette.highlightedText : item.palette.text
            opacity: item.highlighted ? 1 : 0.65
        }
    }
}

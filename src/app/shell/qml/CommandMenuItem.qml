// One menu bar command: its title, shortcut and enabling come from App.commands; a command
// that this build does not offer takes no room.
import QtQuick
import QtQuick.Controls
import Nolt

MenuItem {
    id: item

    property string name: ""
    readonly property CommandFacade command: App.commands ? App.commands.command(name) : null

    readonly property bool shown: command !== null && command.available

    visible: shown
    height: shown ? implicitHeight : 0
    Accessible.name: command ? command.title : ""

    action: Action {
        text: item.command ? item.command.title : ""
        shortcut: item.command ? item.command.shortcut : ""
        enabled: item.command !== null && item.command.enabled
        onTriggered: item.command.trigger()
    }
}

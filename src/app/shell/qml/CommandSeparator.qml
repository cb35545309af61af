// The line above a group of menu commands; it shows only when both the group and the commands
// above it hold one this build offers.
import QtQuick
import QtQuick.Controls
import Nolt

MenuSeparator {
    // The first command of the group below.
    property string before: ""

    readonly property CommandFacade command: App.commands ? App.commands.command(before) : null
    readonly property bool shown: command !== null && command.separatorShown

    visible: shown
    height: shown ? implicitHeight : 0
}

// The line above a group of menu commands; it shows only when both the group and the commands
// above it hold one this build offers.
import QtQuick
import QtQuick.Controls
import Nolt

MenuSeparator {
    // The first command of the group below.
    property string before: ""

    readonly property bool shown: App.commands !== null && App.commands.separatorShown(before)

    visible: shown
    height: shown ? implicitHeight : 0
}

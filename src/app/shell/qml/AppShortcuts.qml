// The app's keyboard shortcuts in a window of its own (Settings, Send Feedback, a speaker review):
// the main window's menu bar carries them there, and these answer the same keys with the same
// commands and enabling, from the one list App.commands keeps, while this window has the focus.
import QtQuick
import Nolt

Instantiator {
    model: App.commands ? App.commands.keyed : []
    delegate: Shortcut {
        required property string modelData
        readonly property CommandFacade command: App.commands.command(modelData)
        sequence: command.standardKey !== 0 ? command.standardKey : command.shortcut
        enabled: command.enabled
        onActivated: command.trigger()
    }
}

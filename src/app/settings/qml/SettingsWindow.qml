// The Settings window: a window of its own, hidden until the Settings command asks for it, then
// shown in front; Escape or the window's close button hides it again.
import QtQuick
import QtQuick.Controls
import Nolt

ApplicationWindow {
    id: settingsWindow

    title: App.settings ? App.settings.title : "Settings"
    width: 640
    height: 560
    minimumWidth: 520
    minimumHeight: 420
    visible: false

    SettingsView {
        id: content
        anchors.fill: parent
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: settingsWindow.close()
    }

    Connections {
        target: App.settings
        function onOpenRequested(tab: string) {
            if (tab !== "") content.showTab(tab)
            settingsWindow.show()
            settingsWindow.raise()
            settingsWindow.requestActivate()
        }
    }
}

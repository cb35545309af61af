// The Settings window: a window of its own at the fixed size of 760 by 740, hidden until the
// Settings command asks for it, then shown in front on its first tab; each showing reloads the
// draft from the saved settings. Escape or the window's close button hides it again; Ctrl+S saves.
import QtQuick
import QtQuick.Controls
import Nolt

ApplicationWindow {
    id: settingsWindow

    title: App.settings ? App.settings.title : "Settings"
    width: 760
    height: 740
    minimumWidth: 760
    minimumHeight: 740
    maximumWidth: 760
    maximumHeight: 740
    visible: false

    onVisibleChanged: {
        if (visible && App.settings) {
            App.settings.shown()
            view.selectTab(App.settings.initialTab)
        }
    }

    SettingsView {
        id: view
        anchors.fill: parent
    }

    // The questions of what is started here (a backup's folder panel and its outcome) show over
    // this window, not behind it.
    PromptHost {
        anchors.fill: parent
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: settingsWindow.close()
    }

    Shortcut {
        sequence: "Ctrl+S"
        enabled: App.settings !== null && App.settings.canSave
        onActivated: App.settings.save()
    }

    Connections {
        target: App.settings
        function onOpenRequested(tab: string) {
            settingsWindow.show()
            // After the showing, which chooses the tab the window opens on.
            if (tab !== "") view.selectTab(tab)
            settingsWindow.raise()
            settingsWindow.requestActivate()
        }
    }
}

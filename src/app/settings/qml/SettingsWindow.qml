// The Settings window: a window of its own of 760 by 740 where the screen has room (less on a
// smaller screen, where its page scrolls above the save row), hidden until a
// request asks for it (the Settings command, or a route that names a tab), then shown in front on
// the tab asked for, else its first tab, with the keyboard on that tab's title; each showing
// reloads the draft from the saved settings.
// Escape or the window's close button hides it again; Ctrl+S saves.
import QtQuick
import Nolt

FittedWindow {
    id: settingsWindow

    title: App.settings ? App.settings.title : "Settings"
    wantedWidth: 760
    wantedHeight: 740
    leastWidth: 640
    leastHeight: 420
    visible: false

    // The tab the last request asked for.
    property string requestedTab: ""

    function showRequestedTab() { view.showTab(settingsWindow.requestedTab) }
    // The next turn of the event loop.
    Timer { id: afterShowing; interval: 0; onTriggered: settingsWindow.showRequestedTab() }

    onVisibleChanged: if (visible && App.settings) App.settings.shown()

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
    AppShortcuts {}

    Shortcut {
        sequence: "Ctrl+S"
        enabled: App.settings !== null && App.settings.canSave
        onActivated: App.settings.save()
    }

    Connections {
        target: App.settings
        function onOpenRequested(tab: string) {
            settingsWindow.requestedTab = tab !== "" ? tab : App.settings.initialTab
            settingsWindow.show()
            // Only after the showing's pass: its draft reload rebuilds rows that the layouts are
            // still placing, and a tab changed in that pass lays out items already gone.
            afterShowing.restart()
            settingsWindow.raise()
            settingsWindow.requestActivate()
        }
    }
}

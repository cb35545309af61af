// The help tab: the update section while an update wrapper exists.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    ColumnLayout {
        width: tab.availableWidth
        spacing: 16

        UpdateSettingsSection {
            Layout.fillWidth: true
            updates: App.settings ? App.settings.updates : null
        }
    }
}

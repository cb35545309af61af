// The assistant tab: the desktop search switch, which acts at once and stays when the window
// closes without saving.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        SettingsHeading { text: App.settings ? App.settings.systemSearchHeading : "" }
        Switch {
            text: App.settings ? App.settings.systemSearchTitle : ""
            checked: App.settings !== null && App.settings.systemSearch
            Accessible.name: text
            onToggled: App.settings.systemSearch = checked
        }
        SettingsCaption { text: App.settings ? App.settings.systemSearchCaption : "" }
    }
}

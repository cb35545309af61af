// The storage tab: the library backup row with the last backup and its two commands, and the
// progress sheet while one runs.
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
        visible: App.libraryBackup !== null

        SettingsHeading { text: App.settings ? App.settings.backupHeading : "" }
        LibraryBackupSettingsRow { Layout.fillWidth: true }
    }

    // The progress of a backup started here, over the Settings window.
    LibraryBackupSheet {}
}

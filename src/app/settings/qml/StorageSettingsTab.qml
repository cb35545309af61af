// The storage tab: the library's disk use with the storage manager and the recently deleted
// audio, the library backup row with the last backup and its two commands, the downloaded
// note-writing models after them, and the progress sheet while a backup runs.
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

        Loader {
            active: App.settings !== null && App.settings.storage !== null
            visible: active
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            sourceComponent: StorageSettingsSection { storage: App.settings.storage }
        }
        SettingsHeading {
            visible: App.libraryBackup !== null
            text: App.settings ? App.settings.backupHeading : ""
        }
        LibraryBackupSettingsRow {
            visible: App.libraryBackup !== null
            Layout.fillWidth: true
        }
        Loader {
            active: App.settings !== null && App.settings.privateModels !== null
            visible: active
            Layout.fillWidth: true
            Layout.topMargin: 12
            sourceComponent: PrivateAIModelsSection { models: App.settings.privateModels }
        }
    }

    // The progress of a backup started here, over the Settings window.
    LibraryBackupSheet {}
}

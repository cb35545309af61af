// The sheet over the main window while a backup or restore runs; it cannot be dismissed and
// closes when the command has ended.
import QtQuick
import QtQuick.Controls
import Nolt

Sheet {
    id: sheet
    readonly property LibraryBackupFacade backup: App.libraryBackup

    visible: sheet.backup.running
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20

    contentItem: LibraryBackupProgressView {
        backup: sheet.backup
    }
}

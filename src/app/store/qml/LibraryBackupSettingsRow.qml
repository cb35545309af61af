// The backup row of the storage settings: the last backup, a suggestion for a library without
// one, and the two commands.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row
    readonly property LibraryBackupFacade backup: App.libraryBackup

    spacing: 8

    RowLayout {
        spacing: 12
        Label { textFormat: Text.PlainText; text: row.backup.lastBackupLabel }
        Label {
            textFormat: Text.PlainText
            objectName: "lastBackup"
            text: row.backup.lastBackup
            opacity: 0.8
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "suggestion"
        visible: row.backup.suggestion.length > 0
        text: row.backup.suggestion
        opacity: 0.7
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 8
        Button {
            objectName: "backUpButton"
            text: row.backup.backUpLabel
            enabled: row.backup.commandsEnabled
            onClicked: row.backup.chooseAndBackUp()
        }
        Button {
            objectName: "restoreButton"
            text: row.backup.restoreLabel
            enabled: row.backup.commandsEnabled
            onClicked: row.backup.chooseAndRestore()
        }
    }
    Label {
        textFormat: Text.PlainText
        text: row.backup.caption
        opacity: 0.7
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
